// The Link item, bullet and default link style dialogs, offscreen: fields both ways, the
// site's link style changing only on OK, the bullet kept when no row is chosen.
#include "ComboTestSupport.h"
#include "DialogTestSupport.h"

#include "controls/ColorControl.h"
#include "dialogs/Background.h"
#include "dialogs/CodeView.h"
#include "dialogs/ImageButtonDialog.h"
#include "dialogs/LinkItemDialogs.h"
#include "dialogs/LinkDialog.h"
#include "dialogs/SizeDialogs.h"
#include "dialogs/WidgetDialogs.h"
#include "document/DocTestSupport.h"
#include "document/EditScope.h"
#include "framework/ui/PropertySheet.h"
#include "model/Page.h"
#include "dialogs/CodeView.h"
#include "model/items/FlashItem.h"
#include "model/items/GoogleMapItem.h"
#include "model/items/PayPalItem.h"
#include "document/KJDoc.h"
#include "model/items/LinkItem.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace dialogtest;
using namespace itemdialogtest;

namespace {

// Sets a colour button's value directly, the way a pick in its colour chooser would; the control
// under id is taken to be a CColorButton.
void SetColor(CDialog& d, int id, COLORREF c) { dynamic_cast<CColorButton*>(d.GetDlgItem(id))->SetColor(c); }

// Item values load into the controls, edits are read back on OK, and each combo's selected index
// is the stored number itself.
TEST(LinkItem, FieldsBothWaysWithEmptyEntriesAsIndices)
{
    CKJDoc doc;
    CLinkItem item;
    item.m_strText = "Home";
    // A font size of 0 is used so the test can see the size box left blank rather than showing
    // "0".
    item.m_nFontSize = 0;
    item.m_nBold = 2;
    item.m_nItalic = 1;
    item.m_nDecoration = 0;
    item.m_nHoverDecoration = 3;
    item.m_strFontFace = "Georgia";
    // The dialog reads m_pItem and m_pDoc, so both are set before it runs.
    DLinkItem dlg;
    dlg.m_pItem = &item;
    dlg.m_pDoc = &doc;
    // The callback acts on the open dialog, and PressOk ends it, which is where the IDOK expected
    // below comes from.
    EXPECT_EQ(RunDialog(dlg,
                        [](CDialog& d) {
                            EXPECT_EQ(d.GetDlgItemText(DLinkItem::kText), CString("Home"));
                            EXPECT_EQ(d.GetDlgItemText(DLinkItem::kSize), CString("")) << "size 0 shows empty";
                            EXPECT_EQ(Selected(d, DLinkItem::kBold), 2);
                            EXPECT_EQ(Selected(d, DLinkItem::kItalic), 1);
                            EXPECT_EQ(Selected(d, DLinkItem::kUnderline), 0);
                            EXPECT_EQ(Selected(d, DLinkItem::kOverUnderline), 3);
                            EXPECT_EQ(d.GetDlgItemText(DLinkItem::kFace), CString("Georgia"));
                            EXPECT_TRUE(d.GetDlgItem(DLinkItem::kBackground)->isEnabled())
                                << "the link's own background";
                            EXPECT_TRUE(d.GetDlgItem(DLinkItem::kOverBackground)->isEnabled())
                                << "its background under the mouse";
                            // Several fields change, including ones the dialog did not show above
                            // (hover bold, hover colour, transition), so the write-back of each is
                            // checked too.
                            d.SetDlgItemText(DLinkItem::kText, "Start");
                            d.SetDlgItemText(DLinkItem::kSize, "14");
                            Choose(d, DLinkItem::kBold, 1);
                            Choose(d, DLinkItem::kUnderline, 2);
                            Choose(d, DLinkItem::kOverBold, 2);
                            SetColor(d, DLinkItem::kOverColor, 0x0000FF);
                            d.SetDlgItemText(DLinkItem::kTransitionTime, "1.5");
                            Screenshot(d, "DLinkItem");
                            PressOk(d);
                        }),
              IDOK);
    // After OK each index goes straight into its member: bold combo row 1 gives m_nBold 1 and
    // underline row 2 gives m_nDecoration 2.
    EXPECT_EQ(item.m_strText.ToQString(), QStringLiteral("Start"));
    EXPECT_EQ(item.m_nFontSize, 14);
    EXPECT_EQ(item.m_nBold, 1);
    EXPECT_EQ(item.m_nDecoration, 2);
    EXPECT_EQ(item.m_nHoverBold, 2);
    EXPECT_EQ(item.m_crLinkHoverText, 0x0000FFu);
    EXPECT_DOUBLE_EQ(item.m_dTransition, 1.5);
    // The Style button was never pressed, so the default link style is reported as unchanged.
    EXPECT_EQ(dlg.m_bDefaultStyleChanged, 0);

    // In the second run the text is locked and no document is set; the text box must be disabled
    // and the other fields still write back.
    DLinkItem again;
    again.m_pItem = &item;
    again.m_bTextLocked = 1;
    EXPECT_EQ(RunDialog(again,
                        [](CDialog& d) {
                            EXPECT_FALSE(d.GetDlgItem(DLinkItem::kText)->isEnabled());
                            d.SetDlgItemText(DLinkItem::kSize, "abc");
                            PressOk(d);
                        }),
              IDOK);
    EXPECT_EQ(item.m_nFontSize, 0) << "a size that is no number is stored as 0";
}

// The Style button opens the site's default link style dialog, but the document's style only
// changes once the link dialog itself gets OK.
TEST(LinkItem, DefaultStyleChangesOnlyOnOk)
{
    for (bool confirm : {false, true}) {
        CKJDoc doc;
        doc.m_styles.m_link.m_crColor = 0x111111;
        CLinkItem item;
        item.m_strText = "x";
        // One hook serves both dialogs. The nested default-style dialog is recognised by its type
        // and confirmed with a new colour, and any other dialog is the link dialog.
        const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) -> int {
            if (dynamic_cast<DDefaultLinkStyle*>(&d)) {
                SetColor(d, DDefaultLinkStyle::kColor, 0x2233AA);
                d.OnOK();
                return d.GetResult();
            }
            // The BN_CLICKED notify opens the nested dialog while this hook is still running, so
            // the style dialog has already returned by the next line.
            d.SendNotify(DLinkItem::kStyle, BN_CLICKED);
            EXPECT_EQ(doc.m_styles.m_link.m_crColor, 0x111111u) << "not before the link dialog's OK";
            if (confirm)
                d.OnOK();
            // Without OnOK the hook's own IDCANCEL becomes the link dialog's result, which leaves
            // the nested style edit unapplied.
            return confirm ? d.GetResult() : IDCANCEL;
        });
        DLinkItem dlg;
        dlg.m_pItem = &item;
        dlg.m_pDoc = &doc;
        dlg.DoModal();
        CDialog::SetModalHook(previous);
        // When confirmed the colour becomes 0x2233AA, otherwise it stays 0x111111, and
        // m_bDefaultStyleChanged tells the caller which case happened.
        EXPECT_EQ(doc.m_styles.m_link.m_crColor, confirm ? 0x2233AAu : 0x111111u);
        EXPECT_EQ(dlg.m_bDefaultStyleChanged, confirm ? 1 : 0);
    }
}

// View Code is built from the colour now in the dialog, not from the saved record, and a later
// Cancel must still leave the record alone.
TEST(LinkItem, ViewCodeShowsTheNewColourAndCancelKeepsTheRecord)
{
    CLinkStyle style;
    style.m_crColor = 0x000000;
    CString shown;
    const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) -> int {
        // The code view is closed at once, after its text has been captured.
        if (auto* view = dynamic_cast<DCodeView*>(&d)) {
            shown = view->m_strText;
            return IDOK;
        }
        SetColor(d, DDefaultLinkStyle::kColor, 0x3366CC); // red 0xCC, green 0x66, blue 0x33
        // The button is clicked through Qt here rather than by SendNotify.
        qobject_cast<QAbstractButton*>(d.GetDlgItem(DDefaultLinkStyle::kViewCode))->click();
        return IDCANCEL;
    });
    DDefaultLinkStyle dlg;
    dlg.m_pStyle = &style;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    CDialog::SetModalHook(previous);
    // COLORREF holds red in its low byte, so 0x3366CC is written out as #CC6633 with red first.
    EXPECT_TRUE(shown.ToQString().contains(QStringLiteral("#CC6633"), Qt::CaseInsensitive)) << shown.GetString();
    EXPECT_EQ(style.m_crColor, 0x000000u) << "Cancel leaves the record as it was";
}

// The list has 41 rows, 0 to 40. Row i stands for icon i and row 0 means none, and OK with no
// selected row keeps the old icon.
TEST(Bullet, RowsAndTheBulletKeptWithoutARow)
{
    const struct {
        int before;
        int row; // -1: no row selected
        int after;
    } cases[] = {{3, 7, 7}, {5, -1, 5}, {0, 40, 40}, {99, -1, 99}};
    for (const auto& c : cases) {
        CLinkItem item;
        item.m_nIcon = c.before;
        DBullet dlg;
        dlg.m_pItem = &item;
        EXPECT_EQ(RunDialog(dlg,
                            [&](CDialog& d) {
                                auto* list = qobject_cast<QListWidget*>(d.GetDlgItem(DBullet::kBullets));
                                EXPECT_EQ(list->count(), 41);
                                EXPECT_EQ(list->item(0)->text(), QStringLiteral("<none>"));
                                EXPECT_EQ(list->item(36)->text(), QStringLiteral("Buy Now"));
                                EXPECT_FALSE(list->item(1)->icon().isNull()) << "rows drawn with the item icons";
                                // An icon above 40 has no row to select, so 99 shows no current
                                // row (-1).
                                EXPECT_EQ(list->currentRow(), c.before <= 40 ? c.before : -1);
                                // setCurrentRow(-1) clears the selection, which is the case where
                                // OK must keep m_nIcon.
                                if (c.row >= 0)
                                    list->setCurrentRow(c.row);
                                else
                                    list->setCurrentRow(-1);
                                PressOk(d);
                            }),
                  IDOK);
        EXPECT_EQ(item.m_nIcon, c.after) << c.before << " " << c.row;
    }
}

} // namespace

// ---- Cancel after sub-dialogs, inside the opener's edit scope

namespace {

// Confirms every sub-dialog with a change where it has one.
int ConfirmSubDialog(CDialog& d)
{
    if (auto* padding = dynamic_cast<DPadding*>(&d)) {
        // Every sub-dialog that has a field gets a new value, so a later Cancel has real changes
        // to undo.
        padding->SetDlgItemText(DPadding::kPadding, "17");
        padding->OnOK();
        return padding->GetResult();
    }
    if (auto* bullet = dynamic_cast<DBullet*>(&d)) {
        // Row 9 is checked later as the item's m_nIcon, which shows that the bullet sub-dialog
        // writes into the item at once.
        qobject_cast<QListWidget*>(bullet->GetDlgItem(DBullet::kBullets))->setCurrentRow(9);
        bullet->OnOK();
        return bullet->GetResult();
    }
    if (auto* link = dynamic_cast<DLink*>(&d)) {
        link->OnOK();
        return link->GetResult();
    }
    if (dynamic_cast<CPropertySheet*>(&d) || dynamic_cast<DDefaultLinkStyle*>(&d)) {
        d.OnOK();
        return d.GetResult();
    }
    if (dynamic_cast<DImageButton*>(&d)) {
        Choose(d, 1020, 7);
        d.OnOK();
        return d.GetResult();
    }
    // Any other dialog kind is cancelled.
    return IDCANCEL;
}

// Each properties dialog lets its sub-dialogs write into the item and is then cancelled inside a
// CEditScope. The scope's Cancel must restore the saved bytes exactly and add no undo record.
TEST(CancelInScope, SubDialogsConfirmedThenCancelLeaveTheProjectAsItWas)
{
    CKJDoc doc;
    auto p = std::make_unique<CPage>();
    p->m_strBaseName = "index";
    p->m_strExtension = ".html";
    CPage* page = p.get();
    // The document owns the page, and the page owns each item once added; the raw pointers are
    // kept only for the checks.
    doc.m_pages.push_back(std::move(p));
    auto link = std::make_unique<CLinkItem>();
    link->m_strText = "Home";
    CLinkItem* linkItem = link.get();
    page->AddChild(link.release());
    auto pay = std::make_unique<CPayPalItem>();
    pay->m_strBusiness = "a@b.c";
    CPayPalItem* payItem = pay.get();
    page->AddChild(pay.release());
    // The payment button is given a rendered layout before the snapshot, so a change of button
    // style shows up in m_nRenderWidth.
    payItem->Render(0);
    payItem->RecalcLayout();
    auto flash = std::make_unique<CFlashItem>();
    flash->m_strThirdName = "https://example.com/a.swf";
    CFlashItem* flashItem = flash.get();
    page->AddChild(flash.release());
    // The temporary directory, and the movie file inside it, are removed when dir goes out of
    // scope at the end of the test.
    QTemporaryDir dir;
    const QString movie = dir.filePath(QStringLiteral("a.swf"));
    {
        QFile f(movie);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The byte count is passed explicitly because the literal contains zero bytes, which would
        // otherwise end it early.
        f.write(QByteArray("FWS\x06\x10\x00\x00\x00\x78\x00\x05\x5F\x00\x00\x0F\xA0\x00\x00\x0C\x01", 20));
    }
    auto map = std::make_unique<CGoogleMapItem>();
    CGoogleMapItem* mapItem = map.get();
    page->AddChild(map.release());
    // Items on a page have their site styles and layout; a restored snapshot gets them again.
    doctest::SettleLayout(doc);
    // The saved bytes and undo count taken here are what every cancelled scope below must return
    // to.
    const std::vector<BYTE> before = doctest::SaveToBytes(doc);
    const size_t undo = doc.UndoRecordsForTests().GetCount();

    const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) -> int {
        if (dynamic_cast<DLinkItem*>(&d)) {
            // Each click opens a sub-dialog through this same hook, where ConfirmSubDialog
            // confirms it with a change.
            for (int id : {DLinkItem::kDestination, DLinkItem::kStyle, DLinkItem::kPadding, DLinkItem::kBorder,
                           DLinkItem::kBullet})
                d.SendNotify(id, BN_CLICKED);
            EXPECT_EQ(linkItem->m_nIcon, 9) << "the bullet went into the item";
            d.SetDlgItemText(DLinkItem::kText, "Changed");
            // The link dialog ends cancelled only after its sub-dialogs have already changed the
            // item.
            return IDCANCEL;
        }
        if (dynamic_cast<DPayPal*>(&d)) {
            d.SendNotify(DPayPal::kButtonStyle, BN_CLICKED);
            EXPECT_EQ(payItem->m_nRenderWidth, 256) << "the button style went into the item";
            return IDCANCEL;
        }
        if (auto* flashDialog = dynamic_cast<DFlash*>(&d)) {
            // Importing the movie fills m_blob, a change the scope's Cancel has to remove.
            EXPECT_TRUE(flashDialog->ImportFile(CString::FromQString(movie)));
            d.SetDlgItemText(DFlash::kWidth, "77");
            d.SendNotify(DFlash::kViewCode, BN_CLICKED);
            EXPECT_EQ(flashItem->m_nWidth, 77) << "View Code stored the size";
            EXPECT_FALSE(flashItem->m_blob.IsEmpty());
            return IDCANCEL;
        }
        if (dynamic_cast<DCodeView*>(&d))
            return IDOK;
        if (dynamic_cast<DGoogleMap*>(&d)) {
            d.SetDlgItemText(DGoogleMap::kLatitude, "45");
            d.SetDlgItemText(DGoogleMap::kLongitude, "999"); // refused: nothing stored
            // OK with a refused longitude keeps the dialog open, so the hook then returns IDCANCEL
            // itself.
            d.OnOK();
            return IDCANCEL;
        }
        return ConfirmSubDialog(d);
    });
    MessageLog log;
    {
        // Each dialog gets its own scope, and the document is compared after each Cancel so a
        // failure names the dialog that left changes.
        CEditScope scope(doc, page, page, linkItem, "Link Properties");
        DLinkItem dlg;
        dlg.m_pItem = linkItem;
        dlg.m_pDoc = &doc;
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        scope.Cancel();
    }
    EXPECT_TRUE(doctest::SaveToBytes(doc) == before) << "link";
    {
        CEditScope scope(doc, page, page, payItem, "PayPal Properties");
        DPayPal dlg;
        dlg.m_pItem = payItem;
        dlg.m_pDoc = &doc;
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        scope.Cancel();
    }
    EXPECT_TRUE(doctest::SaveToBytes(doc) == before) << "payment button";
    {
        CEditScope scope(doc, page, page, flashItem, "Flash Properties");
        DFlash dlg;
        dlg.m_pItem = flashItem;
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        scope.Cancel();
    }
    EXPECT_TRUE(doctest::SaveToBytes(doc) == before) << "flash";
    {
        CEditScope scope(doc, page, page, mapItem, "Google Map Properties");
        DGoogleMap dlg;
        dlg.m_pItem = mapItem;
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        scope.Cancel();
    }
    // The hook is restored before the last checks so later tests see the previous one.
    CDialog::SetModalHook(previous);
    EXPECT_EQ(doctest::SaveToBytes(doc), before);
    // A cancelled scope must leave the undo list at the same length it had before.
    EXPECT_EQ(doc.UndoRecordsForTests().GetCount(), undo);
}

} // namespace

// Both background buttons open the background editor on the link's own fills, each with a title
// naming which fill and the link text.
TEST(LinkItem, BackgroundButtonsOpenTheBackgroundEditorOnTheLinksFills)
{
    CLinkItem item;
    item.m_strText.FromUtf8("Home");
    // A newly made CLinkItem already has a fill record.
    ASSERT_TRUE(item.m_pFill);
    std::vector<QString> captions;
    const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) -> int {
        if (dynamic_cast<DLinkItem*>(&d)) {
            Click(d, DLinkItem::kBackground);
            Click(d, DLinkItem::kOverBackground);
            d.OnCancel();
            return d.GetResult();
        }
        // Any dialog other than the link dialog is the background editor; its title is recorded
        // and it is cancelled.
        captions.push_back(d.windowTitle());
        return IDCANCEL;
    });
    DLinkItem dlg;
    dlg.m_pItem = &item;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    CDialog::SetModalHook(previous);
    EXPECT_EQ(captions,
              (std::vector<QString>{QStringLiteral("Link Background : Home"),
                                    QStringLiteral("Link Over Background : Home")}));
}

// A link with no fill record still gets one when Background is used. The upload state is reset
// only on the page the link sits on, and only when the link is placed.
TEST(LinkItem, BackgroundWorksWithoutAFillRecordAndMarksOnlyAPlacedLinksPage)
{
    for (bool placed : {false, true}) {
        SCOPED_TRACE(placed);
        CKJDoc doc;
        doc.OnNewDocument();
        CPage* home = doc.m_pages.front().get();
        CWString title;
        title = "Second";
        CPage* second = doc.AddPage(home, &title);
        ASSERT_NE(second, nullptr);
        auto link = std::make_unique<CLinkItem>();
        link->m_strText.FromUtf8("Home");
        link->m_pFill.reset(); // as read from a file that had none
        CLinkItem* item = link.get();
        // When not placed, the link stays owned by the unique_ptr and is freed at the end of the
        // iteration.
        if (placed)
            home->AddChild(link.release());
        // Every page and the CSS state start at 2, so a reset to 0 shows exactly which ones the
        // dialog marked.
        for (auto& page : doc.m_pages)
            page->m_nUploadState = 2;
        doc.PublishState().m_nCssUploadState = 2;
        const CDialog::ModalHook previous = CDialog::SetModalHook([&](CDialog& d) -> int {
            if (dynamic_cast<DLinkItem*>(&d)) {
                EXPECT_TRUE(d.GetDlgItem(DLinkItem::kBackground)->isEnabled()) << "a fill is made when asked for";
                Click(d, DLinkItem::kBackground);
                d.OnCancel();
                return d.GetResult();
            }
            Click(d, DBackground::kGradient); // gradient
            d.OnOK();
            return d.GetResult();
        });
        DLinkItem dlg;
        dlg.m_pItem = item;
        dlg.m_pDoc = &doc;
        dlg.DoModal();
        CDialog::SetModalHook(previous);
        ASSERT_TRUE(item->m_pFill);
        EXPECT_EQ(item->m_pFill->m_nKind, CFillStyle::KindGradient);
        EXPECT_EQ(home->m_nUploadState, placed ? 0 : 2) << "a link not placed yet is its opener's to mark";
        // The second page never held the link, and the CSS state is left alone in both cases.
        EXPECT_EQ(second->m_nUploadState, 2);
        EXPECT_EQ(doc.PublishState().m_nCssUploadState, 2);
    }
}
