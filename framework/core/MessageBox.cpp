/*
 * Sends every message box through one handler kept in a function-local static; with none
 * installed, it prints the text to stderr and answers with the default button. AfxMessageBox adds
 * the stored caption.
 */
#include "framework/core/MessageBox.h"

#include <cstdio>

namespace {
MessageBoxHandler& Handler()
{
    static MessageBoxHandler h;
    return h;
}
CString& Caption()
{
    static CString c("Tessel Web Designer");
    return c;
}

// Without a GUI: print the message and take the default button.
int DefaultAnswer(const CString& text, const CString& caption, unsigned type)
{
    std::fprintf(stderr, "%s: %s\n", caption.GetString(), text.GetString());
    // The low four bits pick the button set, so icon and default-button flags are ignored here;
    // MB_YESNO | MB_DEFBUTTON2 (0x104) answers IDNO.
    switch (type & 0xF) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
    case MB_YESNOALLCANCEL: return (type & MB_DEFBUTTON2) ? IDNO : IDYES;
    case MB_RETRYCANCEL: return IDCANCEL;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDOK;
    }
}
} // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    // The old handler is moved out before the new one goes in, so the caller gets it back to
    // restore later.
    MessageBoxHandler old = std::move(Handler());
    Handler() = std::move(handler);
    return old;
}

void tessel::SetMessageBoxCaption(const CString& caption) { Caption() = caption; }

int ShowMessageBox(const CString& text, const CString& caption, unsigned type)
{
    // An empty std::function means no handler is installed.
    if (Handler())
        return Handler()(text, caption, type);
    return DefaultAnswer(text, caption, type);
}

int AfxMessageBox(const CString& text, unsigned type) { return ShowMessageBox(text, Caption(), type); }
