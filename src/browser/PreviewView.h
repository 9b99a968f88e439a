// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PreviewBrowser.h"

#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWebEngineView>

class PreviewRepaintHold;
class QWebEngineLoadingInfo;
class QWebEnginePage;

// The embedded browser of the designer and the editor: a web view that is pointed at local
// preview files. Its pages run PreviewCompatibilityLayer, which draws the generated code's
// scroll-bar colours and lets its scripts run as they were written to. A preview that changed
// only in its style texts and body colours is updated in the page itself, keeping its scroll
// position, without a reload. The keyboard passes through it: Tab and Shift+Tab go on to the
// next and previous control.
class PreviewView : public QWebEngineView, public PreviewBrowser
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PreviewView)

public:
    explicit PreviewView(QWidget *parent = nullptr);
    ~PreviewView() override;

    // The graphics set-up of a program that shows preview views; before the application object
    // is created.
    static void prepareApplication();

    // Brings up the engine's page and renderer with an empty document, so that they start
    // while the rest of the program is still being built; not counted as a navigation. A
    // document asked for meanwhile is loaded once that empty page has ended loading.
    void warmUp();

    // Creates the page, and with it the widget the engine renders into, now rather than on
    // the first load. A window that shows this view must be created after that widget exists:
    // a rendering widget appearing inside an already created window makes Qt recreate native
    // windows to give them a GL surface, the nearest created window up the parent chain among
    // them, which is not always the view's own.
    void prepareSurface();

    void navigate(const QString &filePath) override;
    void navigateToUrl(const QUrl &url);
    bool updateInPlace(const QString &filePath, const PreviewUpdate &update) override;
    // Loads of filePath in any view show bytes from now on, until this view goes.
    void provide(const QString &filePath, const QByteArray &bytes) override;

    // The widget that takes the keyboard focus for this view: the engine's inner view once it
    // exists. It is made late, and would otherwise come last in the window's Tab order.
    QWidget *focusTarget() const;

    // Number of navigations issued so far.
    int navigationCount() const { return m_navigationCount; }
    // Number of updates made in place so far.
    int inPlaceUpdateCount() const { return m_inPlaceUpdateCount; }

Q_SIGNALS:
    void navigationRequested(const QUrl &url);
    // focusTarget() changed: the window puts it in its place in the Tab order again.
    void focusTargetChanged();
    // An update was applied to the page (inPlaceUpdateCount() of them so far).
    void updatedInPlace();

protected:
    // Tab and Shift+Tab leave the preview, which is for looking at, not for typing.
    bool event(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followPage();
    void loadingChanged(const QWebEngineLoadingInfo &info);
    void updateLifecycle();

    QPointer<QWebEnginePage> m_followedPage;
    // The page the view made for itself; tests give it others.
    QPointer<QWebEnginePage> m_ownPage;
    // Holds the window's repaint until the frame that shows a change has come.
    PreviewRepaintHold *m_repaintHold;
    // The files whose bytes this view provided.
    QStringList m_provided;
    // The address last navigated to.
    QUrl m_fileUrl;
    bool m_awaitingStart = false; // the last load issued has not started yet
    bool m_warmingUp = false; // the warm-up's empty page has not ended loading yet
    bool m_loadAfterWarmUp = false; // the file is loaded when the warm-up ends
    bool m_shown = false; // the last load ended with the document in place
    int m_navigationCount = 0;
    int m_inPlaceUpdateCount = 0;
};
