// Searches in the framework's strings that only the tests need.
#pragma once
#include "framework/core/CString.h"

#include <string_view>

// The index of the first byte of text that is one of the bytes of set; -1 when none is.
inline int FindOneOf(const CString& text, const char* set)
{
    const std::string_view bytes(text.GetString(), std::size_t(text.GetLength()));
    const std::size_t at = bytes.find_first_of(set);
    return at == std::string_view::npos ? -1 : int(at);
}
