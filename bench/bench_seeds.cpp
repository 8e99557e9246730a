// Every clipboard stream and project of the fuzz seeds, as the designer meets them: a
// stream pasted, laid out and its looks drawn as the first paint draws them; a project
// opened and every look of it drawn. One benchmark per file ("paste/<name>",
// "project/<name>"), wall clock, one round per iteration; no input may take more than a
// moment.
#include "document/KJDoc.h"
#include "framework/core/MessageBox.h"
#include "model/Clipboard.h"
#include "model/GroupItem.h"
#include "model/RenderBudget.h"
#include "model/items/ImageItemBase.h"

#include <benchmark/benchmark.h>

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>

#include <cstdlib>

namespace {

QString SeedFolder(const char* target)
{
    const char* root = std::getenv("TESSEL_SOURCE_DIR");
    return QString::fromUtf8(root ? root : TESSEL_SOURCE_DIR_DEFAULT) + QStringLiteral("/fuzz/seeds/")
        + QLatin1String(target);
}

// Every look of the items drawn, as their first paint draws it.
void DrawLooks(const CItemList& items)
{
    for (CItem* item : items)
        if (auto* picture = dynamic_cast<CImageItemBase*>(item))
            benchmark::DoNotOptimize(picture->StateBitmap(0).GetWidth());
}

void BM_Paste(benchmark::State& state, const QByteArray& bytes)
{
    int pasted = 0;
    for (auto _ : state) {
        render_budget::Reset();
        CGroupItem group;
        int counter = 1;
        pasted = PasteItemStream(group, bytes.constData(), std::size_t(bytes.size()), counter, true);
        CItemList items;
        for (int i = 0; i < group.GetChildCount(); ++i) {
            group.GetChild(i)->RecalcLayout(); // as the editor does after a paste
            items.push_back(group.GetChild(i));
        }
        DrawLooks(items);
    }
    state.counters["items"] = pasted; // -1: the stream was refused whole
    render_budget::Reset();
}

void BM_Open(benchmark::State& state, const QString& path)
{
    const CString file = CString::FromQString(path);
    for (auto _ : state) {
        render_budget::Reset();
        CKJDoc doc;
        if (!doc.OnOpenDocument(file)) {
            state.SkipWithError("the seed does not open");
            break;
        }
        CItemList items;
        doc.CollectAllItems(items);
        DrawLooks(items);
    }
    render_budget::Reset();
}

// Registered before main runs benchmarks: one per seed file.
const bool registered = [] {
    // A reduced look tells the user once; here nobody reads it.
    SetMessageBoxHandler([](const CString&, const CString&, unsigned) { return IDOK; });
    for (const char* target : {"paste", "project", "crafted"}) {
        const QDir folder(SeedFolder(target));
        for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
            const QString path = folder.filePath(name);
            const std::string label = std::string(target) + "/" + name.toStdString();
            if (target[1] == 'a') {
                QFile f(path);
                if (!f.open(QIODevice::ReadOnly))
                    continue;
                benchmark::RegisterBenchmark(label.c_str(),
                                             [bytes = f.readAll()](benchmark::State& state) { BM_Paste(state, bytes); })
                    ->Unit(benchmark::kMillisecond)
                    ->MinTime(0.5);
            } else {
                benchmark::RegisterBenchmark(label.c_str(), [path](benchmark::State& state) { BM_Open(state, path); })
                    ->Unit(benchmark::kMillisecond)
                    ->MinTime(0.5);
            }
        }
    }
    return true;
}();

} // namespace
