// SPDX-License-Identifier: GPL-3.0-or-later
#include "LiveColorPreview.h"

#include "StyleDocument.h"

#include <cmath>
#include <QGuiApplication>
#include <QScreen>

LiveColorPreview::LiveColorPreview(StyleDocument &document, QObject *parent)
    : QObject(parent)
    , m_document(document)
{
    m_frame.setSingleShot(true);
    m_frame.setTimerType(Qt::PreciseTimer);
    connect(&m_frame, &QTimer::timeout, this, &LiveColorPreview::frameEnded);
}

void LiveColorPreview::begin(Builder builder)
{
    m_builder = std::move(builder);
    m_pending.reset();
    m_refused.reset();
    // One document a frame of the display; the engine would only draw the last of several.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double rate = screen && screen->refreshRate() >= 24 ? screen->refreshRate() : 60.0;
    m_frame.setInterval(int(std::floor(1000.0 / rate)));
}

void LiveColorPreview::follow(TColor color)
{
    if (!m_builder)
        return;
    m_refused.reset();
    if (m_frame.isActive()) {
        m_pending = color;
        return;
    }
    show(color);
}

void LiveColorPreview::previewLoaded()
{
    if (m_refused && m_builder)
        follow(*m_refused);
}

void LiveColorPreview::end()
{
    m_frame.stop();
    m_pending.reset();
    m_refused.reset();
    if (!m_builder)
        return;
    m_builder = nullptr;
    m_document.showCommitted();
}

void LiveColorPreview::show(TColor color)
{
    // The frame counts from the change handed over, not from the end of the work for it, so
    // that building the document does not push every later change into the frame after.
    m_frame.start();
    m_pending.reset();
    if (m_document.showTransient(m_builder(color))) {
        ++m_shownCount;
        return;
    }
    // The preview cannot take it now (a load under way): it is shown when the load has ended,
    // unless a newer colour comes first, so that the preview ends on the dialog's colour even
    // when the dialog stops moving during a load.
    m_refused = color;
}

void LiveColorPreview::frameEnded()
{
    if (m_pending && m_builder)
        show(*m_pending);
}
