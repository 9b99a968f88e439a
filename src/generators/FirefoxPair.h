#pragma once

#include "ModernOptions.h"

#include <optional>
#include <QList>
#include <QStringList>

// Firefox draws only a bar's thumb and track (scrollbar-color): the check that the pair it
// shows stays readable (3:1, WCAG 1.4.11) in every colour a design shows, and the part colour
// of the design's own that makes it so.
namespace FirefoxPair {

// The lowest thumb-to-track contrast over the designs with that part colour as the track.
double lowestContrast(const QList<ScrollbarPartColors> &designs, ModernOptions::FirefoxTrack track);
// A warning when that contrast is below 3:1.
QStringList warnings(const QList<ScrollbarPartColors> &designs, ModernOptions::FirefoxTrack track);
// The darker or lighter part colour that reaches 3:1 against the thumb in every design (the most
// readable one); none when no part colour does.
std::optional<ModernOptions::FirefoxTrack> readableTrack(const QList<ScrollbarPartColors> &designs);

} // namespace FirefoxPair
