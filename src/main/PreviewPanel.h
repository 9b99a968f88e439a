// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <QFrame>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

class ColorRowSet;
class DesignChecksRoom;
class DesignSession;
class EffectPause;
class ModernOptionsPanel;
class ModernPreviewView;
class PreviewView;
class QCheckBox;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QToolButton;

// The preview side of the designer window: the classic preview, or the modern code as today's
// engines show it in its place; under it the modern view and pause switches, "Open in
// browser" and the design checks; then the preview colours and View Code. It shows what the
// design session derives and decides nothing itself.
class PreviewPanel : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PreviewPanel)

public:
    // Takes `previewView`, which the window makes early (its engine starts up while the pages
    // are built), and makes the preview colour rows in `rows`.
    PreviewPanel(
        DesignSession &session, PreviewView *previewView, ColorRowSet &rows, QWidget *parent);
    ~PreviewPanel() override;

    PreviewView *previewView() const { return m_previewView; }
    ModernPreviewView *modernPreviewView() const { return m_modernView; }
    QCheckBox *modernPreviewBox() const { return m_modernPreviewBox; }
    QCheckBox *pauseEffectsBox() const { return m_pauseBox; }
    QLabel *designChecksLabel() const { return m_checksLabel; }
    DesignChecksRoom *designChecksRoom() const { return m_checksRoom; }
    ModernOptionsPanel *modernOptionsPanel() const { return m_modernOptions; }
    // The heading that shows or folds away the modern options.
    QToolButton *modernOptionsToggle() const { return m_modernOptionsToggle; }
    QLabel *modernSummaryLabel() const { return m_modernSummary; }
    bool modernPreviewShown() const;
    // The modern view's least height while it is shown.
    static constexpr int modernPreviewMinimumHeight = 240;

    // "Open in browser": the previewed page, as a copy the desktop's browser can open.
    void openInBrowser();
    QUrl openedInBrowser() const { return m_openedInBrowser; }
    // Tests replace the desktop's URL handler (QDesktopServices::openUrl).
    void setUrlOpener(std::function<bool(const QUrl &)> opener) { m_openUrl = std::move(opener); }

    // The panel's controls in Tab order, top to bottom.
    QList<QWidget *> tabOrder() const;

Q_SIGNALS:
    void viewCodeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildColors(ColorRowSet &rows);
    QWidget *buildModernTools();
    QWidget *buildModernOptions();
    void fitModernOptionsRoom();
    void fitModernSummaryRoom();
    void focusMoved(QWidget *old, QWidget *now);
    QString previewCopyPath(const QString &name) const;
    void scheduleDesignUpdate();
    void updateDesignSide();
    void announceDesignChecks(const QStringList &warnings);
    void setModernPreview(bool modern);
    void checkSelector(const QString &selector, std::function<void(bool)> done);

    DesignSession &m_session;
    PreviewView *m_previewView;
    QStackedWidget *m_previewStack = nullptr;
    ModernPreviewView *m_modernView = nullptr;
    QCheckBox *m_modernPreviewBox = nullptr;
    QCheckBox *m_pauseBox = nullptr;
    QLabel *m_checksLabel = nullptr;
    DesignChecksRoom *m_checksRoom = nullptr;
    ModernOptionsPanel *m_modernOptions = nullptr;
    QWidget *m_modernOptionsSection = nullptr;
    QToolButton *m_modernOptionsToggle = nullptr;
    QScrollArea *m_modernOptionsRoom = nullptr;
    QLabel *m_modernSummary = nullptr;
    QScrollArea *m_modernSummaryRoom = nullptr;
    EffectPause *m_classicPause = nullptr;
    EffectPause *m_modernPause = nullptr;
    QList<QWidget *> m_colorControls;
    QWidget *m_viewCode = nullptr;
    QWidget *m_openButton = nullptr;
    bool m_designUpdatePending = false;
    // The copies of the previewed page for the modern view and the browser.
    QTemporaryDir m_previewFolder;
    QUrl m_openedInBrowser;
    std::function<bool(const QUrl &)> m_openUrl;
};
