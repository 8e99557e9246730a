// The field lists that carry a record's values into a dialog and back after OK: every
// listed field goes in and comes back, none other, and Cancel brings nothing back.
#include "editor/commands/DialogFields.h"

#include <gtest/gtest.h>

#include <string>

// This file's own names, apart from those of the files it shares a unity batch with.
namespace dialog_fields_test {

namespace {

struct Record {
    int width = 10;
    std::string name = "record";
    int untouched = 7;
};

// A stand-in dialog: DoModal changes what it shows and answers as told.
struct FakeDialog {
    int m_nWidth = 0;
    std::string m_strName;
    int m_nOther = 99;
    int answer = IDOK;
    int DoModal()
    {
        m_nWidth += 5;
        m_strName += "!";
        return answer;
    }
};

const auto kFields =
    FieldSet(Field(&FakeDialog::m_nWidth, &Record::width), Field(&FakeDialog::m_strName, &Record::name));

TEST(DialogFields, InAndOutCarryTheListedFieldsOnly)
{
    Record record;
    FakeDialog dlg;
    kFields.In(dlg, record);
    EXPECT_EQ(dlg.m_nWidth, 10);
    EXPECT_EQ(dlg.m_strName, "record");
    EXPECT_EQ(dlg.m_nOther, 99);
    dlg.m_nWidth = 42;
    dlg.m_strName = "changed";
    kFields.Out(dlg, record);
    EXPECT_EQ(record.width, 42);
    EXPECT_EQ(record.name, "changed");
    EXPECT_EQ(record.untouched, 7);
}

TEST(DialogFields, RunOnFieldsBringsTheValuesBackOnOkOnly)
{
    const struct {
        int answer;
        int width;
        const char* name;
    } cases[] = {
        {IDOK, 15, "record!"},
        {IDCANCEL, 10, "record"},
    };
    for (const auto& c : cases) {
        Record record;
        FakeDialog dlg;
        dlg.answer = c.answer;
        EXPECT_EQ(RunOnFields(dlg, record, Field(&FakeDialog::m_nWidth, &Record::width),
                              Field(&FakeDialog::m_strName, &Record::name)),
                  c.answer);
        EXPECT_EQ(record.width, c.width) << c.answer;
        EXPECT_EQ(record.name, c.name) << c.answer;
        EXPECT_EQ(record.untouched, 7);
    }
}

} // namespace

} // namespace dialog_fields_test
