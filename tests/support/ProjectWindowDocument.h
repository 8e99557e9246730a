// The framework document of a project window, around a project a test builds: a page view
// given this document (CView::SetDocument, as the window's frame gives its view the
// document) is one of its views and gets the update hint of every edit, as in the designer.
#pragma once
#include "document/KJDoc.h"
#include "editor/ViewFrame.h"
#include "framework/ui/DocView.h"

namespace testsupport {

class ProjectWindowDocument : public CDocument, public CProjectHolder {
public:
    explicit ProjectWindowDocument(CKJDoc& project) : m_project(project) { SendEditHintsToViews(project, *this); }
    ~ProjectWindowDocument() override { m_project.m_onEdited = nullptr; }
    ProjectWindowDocument(const ProjectWindowDocument&) = delete;
    ProjectWindowDocument& operator=(const ProjectWindowDocument&) = delete;
    CKJDoc& Project() override { return m_project; }

private:
    CKJDoc& m_project;
};

} // namespace testsupport
