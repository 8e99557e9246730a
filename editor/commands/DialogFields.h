// A dialog that shows some fields of a record (an item, a page, a command's values): each
// field is named once, as the pair of the dialog's member and the record's, and copied in
// before the dialog runs and back out after OK, so that what goes in and what comes out
// cannot drift apart.
#pragma once
#include "framework/core/MessageBox.h"

#include <tuple>

template <class D, class R, class DV, class RV> struct DialogField {
    DV D::*dialog;
    RV R::*record;
};

template <class D, class R, class DV, class RV> constexpr DialogField<D, R, DV, RV> Field(DV D::*dialog, RV R::*record)
{
    return {dialog, record};
}

template <class... Fields> struct DialogFieldSet {
    std::tuple<Fields...> fields;

    template <class Dialog, class Record> void In(Dialog& dlg, const Record& record) const
    {
        std::apply([&](const auto&... f) { ((dlg.*f.dialog = record.*f.record), ...); }, fields);
    }
    template <class Dialog, class Record> void Out(const Dialog& dlg, Record& record) const
    {
        std::apply([&](const auto&... f) { ((record.*f.record = dlg.*f.dialog), ...); }, fields);
    }
};

template <class... Fields> constexpr DialogFieldSet<Fields...> FieldSet(Fields... fields)
{
    return {std::tuple<Fields...>(fields...)};
}

// The dialog on the record's fields: in, run, out on OK; the dialog's result.
template <class Dialog, class Record, class... Fields> int RunOnFields(Dialog& dlg, Record& record, Fields... fields)
{
    const auto set = FieldSet(fields...);
    set.In(dlg, record);
    const int result = int(dlg.DoModal());
    if (result == IDOK)
        set.Out(dlg, record);
    return result;
}
