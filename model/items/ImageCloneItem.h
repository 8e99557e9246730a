// Shows the exported picture of another picture item of the project, without a file of
// its own.
#pragma once
#include "model/Item.h"
#include "model/ItemTypes.h"

#include <cstddef>
#include <unordered_set>
#include <vector>

class CImageCloneItem : public CItem {
public:
    CImageCloneItem();
    ~CImageCloneItem() override;

    // The item record, then the source serial.
    void Serialize(CArchive& ar, int version) override;
    void WriteHtml(CPageOutput& out) override;
    void RecalcLayout() override;
    void Draw(CDC* dc) override;
    // The source it shows and the source's change count.
    std::uint64_t ShownKey() const override;
    // Writes no file: true when a source is set.
    bool ExportFiles(CPublishContext& context) override;

    // Types whose items a clone may show: Image, Image Button, Artistic Text, Shape, Symbol.
    static bool IsCloneableType(int type);
    // How many clones exist in the process: with none, no edit needs to look for clones to
    // measure again.
    static std::size_t Alive();
    // Adds the source of every clone alive in the process (not only a project's: a superset
    // tells an edit whether it must look for the clones of what it laid out).
    static void AddLiveSources(std::unordered_set<const CItem*>& sources);
    // The clones alive in the process (every project's, and any no project holds yet): what
    // points at an item is found without walking a project.
    static std::vector<CImageCloneItem*> AllAlive();

    int m_nSourceId = 0;
    CItem* m_pSource = nullptr; // not owned; set by the document
    CString m_strKept;
};
