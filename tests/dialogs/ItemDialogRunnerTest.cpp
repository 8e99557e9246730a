// Item/Properties for the gallery, table, slider, menu, form, field and small item kinds:
// each dialog opens on its own kind only, Cancel leaves the item's archive byte-identical,
// and the plain-member dialogs copy their values back only after OK.
#include "DialogTestSupport.h"

#include "dialogs/ItemDialogRunner.h"
#include "dialogs/TextMediaDialogs.h"
#include "document/KJDoc.h"
#include "model/ItemFactory.h"
#include "model/ItemTypes.h"
#include "model/Page.h"
#include "model/items/VideoStreamItem.h"
#include "model/items/YouTubeItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace item_dialog_runner_test {

using namespace dialogtest;

namespace {
std::string Bytes(CItem& item)
{
    CDataBlock block;
    CKJDoc::WriteSnapshot(item, block);
    return std::string(reinterpret_cast<const char*>(block.Data()), block.Size());
}
} // namespace

// Each kind's dialog opens on an item of its kind only: on any other kind it opens nothing
// (a row naming the wrong dialog is never handed a wrong item); Cancel leaves the archive.
TEST(ItemDialogRunner, EachDialogOpensOnItsKindOnlyAndCancelKeepsTheItem)
{
    using namespace item_dialogs;
    const struct {
        int type;
        ItemDialogRun run;
    } dialogs[] = {
        {ITEM_LIST_CONTROL, ListField},
        {ITEM_SUBMIT_BUTTON, FormButton},
        {ITEM_TEXT_AREA, TextAreaField},
        {ITEM_CHECK_BOX, CheckBox},
        {ITEM_RADIO_CHOICE, RadioChoice},
        {ITEM_PREFORMATTED_TEXT, PreformattedText},
        {ITEM_TEXT, Text},
        {ITEM_FORM, Form},
        {ITEM_YOUTUBE, YouTube},
        {ITEM_VIDEO_STREAM, VideoStream},
        {ITEM_SHAPE, Shape},
        {ITEM_GALLERY, Gallery},
        {ITEM_MENU, Menu},
        {ITEM_EMAIL, Email},
        {ITEM_DATE_PICKER, DatePicker},
        {ITEM_TABLE, Table},
        {ITEM_SLIDER, Slider},
    };
    CKJDoc doc;
    auto page = std::make_unique<CPage>();
    for (const ItemTypeRow& row : ItemTypeRows()) {
        SCOPED_TRACE(row.type);
        std::unique_ptr<CItem> item(CreateItem(row.type));
        if (!item)
            continue;
        const std::string before = Bytes(*item);
        for (const auto& dialog : dialogs) {
            SCOPED_TRACE(dialog.type);
            // an Image item made for a GIF record is an image until the record says otherwise
            const bool mine = dialog.type == item->m_nType;
            int opened = 0;
            QString caption;
            const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) {
                ++opened;
                caption = d.windowTitle();
                d.OnCancel();
                return d.GetResult();
            });
            const int result = dialog.run(*item, &doc, page.get(), nullptr);
            CDialog::SetModalHook(previous);
            EXPECT_EQ(result, mine ? IDCANCEL : kNoItemDialog);
            EXPECT_EQ(opened, mine ? 1 : 0);
            EXPECT_EQ(Bytes(*item), before);
            if (mine) {
                EXPECT_FALSE(caption.isEmpty());
            }
        }
    }
}

TEST(ItemDialogRunner, PlainMemberDialogsCopyBackOnOkOnly)
{
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        CYouTubeItem video;
        video.m_strVideoId = "old";
        video.m_nWidth = 300;
        video.m_nHeight = 200;
        CVideoStreamItem stream;
        stream.m_strThirdName = "https://example.org/old.mp4";
        const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) {
            // the same fields in both dialogs
            static_assert(UINT(DYouTube::kLink) == UINT(DVideoStream::kPath)
                          && UINT(DYouTube::kWidth) == UINT(DVideoStream::kWidth)
                          && UINT(DYouTube::kHeight) == UINT(DVideoStream::kHeight));
            EXPECT_EQ(d.GetDlgItemText(DYouTube::kWidth), "300");
            d.SetDlgItemText(DYouTube::kLink, "https://youtu.be/newid?t=1");
            d.SetDlgItemText(DYouTube::kHeight, "250");
            if (ok)
                d.OnOK();
            else
                d.OnCancel();
            return d.GetResult();
        });
        stream.m_nWidth = 300;
        stream.m_nHeight = 200;
        EXPECT_EQ(item_dialogs::YouTube(video, nullptr, nullptr, nullptr), ok ? IDOK : IDCANCEL);
        EXPECT_EQ(item_dialogs::VideoStream(stream, nullptr, nullptr, nullptr), ok ? IDOK : IDCANCEL);
        CDialog::SetModalHook(previous);
        EXPECT_EQ(video.m_strVideoId, ok ? "newid" : "old");
        EXPECT_EQ(video.m_nHeight, ok ? 250 : 200);
        EXPECT_EQ(stream.m_strThirdName, ok ? "https://youtu.be/newid?t=1" : "https://example.org/old.mp4");
        EXPECT_EQ(stream.m_nHeight, ok ? 250 : 200);
    }
}

} // namespace item_dialog_runner_test
