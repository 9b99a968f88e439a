// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWebEngineView>

class QWebEngineProfile;

// A web view as today's visitors see a page: a profile of its own without the compatibility
// layer, so that only code written for today's engines colours its scroll bar.
class ModernPreviewView : public QWebEngineView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModernPreviewView)

public:
    explicit ModernPreviewView(QWidget *parent = nullptr);
    ~ModernPreviewView() override;

    // Writes the document to `filePath` and shows it.
    bool showDocument(const QString &filePath, const QByteArray &document);

private:
    QWebEngineProfile *m_profile;
};

// Holds the timers of a page's effects: the scripts step their colours with setTimeout, which
// then does nothing until the page loads again.
class EffectPause : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EffectPause)

public:
    // Follows the view's loads so that a new page is paused too.
    explicit EffectPause(QWebEngineView *view);

    bool isPaused() const { return m_paused; }
    // Pausing holds the timers at once; going on reloads the page, which starts its effects
    // again.
    void setPaused(bool paused);

private:
    void apply();

    QWebEngineView *m_view;
    bool m_paused = false;
};
