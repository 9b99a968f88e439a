// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QWebEnginePage>

class QWebEngineProfile;

// What the previewed pages' own scripts say on their console: the author's document, not the
// program. Info level, off unless asked for: QT_LOGGING_RULES="quendrel.preview.page.info=true".
Q_DECLARE_LOGGING_CATEGORY(lcPreviewPage)

// A page of a preview view. Its console goes to lcPreviewPage, named after the view, instead of
// the program's standard error: a classic document keeps the Fader's or Blinker's onload call
// after a style-sheet mode has replaced its script, as the classic program wrote it, and the
// engine reports the missing function each time the preview loads it.
class PreviewPage : public QWebEnginePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PreviewPage)

public:
    PreviewPage(const QString &viewName, QObject *parent);
    PreviewPage(const QString &viewName, QWebEngineProfile *profile, QObject *parent);
    ~PreviewPage() override;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
        int lineNumber, const QString &sourceID) override;

private:
    QString m_viewName;
};
