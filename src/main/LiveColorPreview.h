// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TColor.h"

#include <functional>
#include <optional>
#include <QObject>
#include <QTimer>

class StyleDocument;

// Shows in the preview what a colour would give while a colour dialog is still open: in place,
// at most once a frame, without touching the slots, the preview file or the code. Ending it
// shows the committed document again (after OK, that already holds the chosen colour).
class LiveColorPreview : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LiveColorPreview)

public:
    // Builds the whole document the colour would give, without committing anything.
    using Builder = std::function<QString(TColor)>;

    explicit LiveColorPreview(StyleDocument &document, QObject *parent = nullptr);

    void begin(Builder builder);
    bool isActive() const { return bool(m_builder); }
    void follow(TColor color);
    // The preview has ended a load: a colour it could not take during the load is shown now.
    void previewLoaded();
    void end();

    // Documents handed to the preview so far.
    int shownCount() const { return m_shownCount; }

private:
    void show(TColor color);
    void frameEnded();

    StyleDocument &m_document;
    Builder m_builder;
    QTimer m_frame;
    std::optional<TColor> m_pending;
    std::optional<TColor> m_refused;
    int m_shownCount = 0;
};
