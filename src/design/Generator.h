// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What runs when an input changes: the generator of a mode page, or the preview colours. For a
// colour input it also decides where the input sits: on the page of that mode, or on the
// preview panel.
enum class Generator { Standard3D, FlatStyle, Advanced3D, Fader, Blinker, PreviewColors };
