// Runs in every page of the preview views, in the page's own world, before the page's first
// element exists. The generated code was written for an engine that coloured scroll bars from
// the scrollbar-*-color properties and treated document.all as true; this engine drops the
// properties and treats document.all as false. Here the page's raw style text is read again,
// the classic 3D scroll bar is drawn with ::-webkit-scrollbar rules kept in adopted style
// sheets (never in the DOM), document.all is made true, and the scripting names
// (style.scrollbarBaseColor and its siblings) redraw the bar when assigned.
//
// Visible to the page: document.all, the eight style names, document.adoptedStyleSheets
// (holding the two sheets of this layer once the page uses a legacy colour) and the
// --quendrel-scrollbar-* and --quendrel-bar-* custom properties those sheets set.
//
// This runs before every document of the view, on the way to its load event, so what runs here
// at once is kept small: document.all, the style names and one animation frame request. The
// page is read in that first frame, before anything of it is painted (and, for most pages, after
// their load event); the drawing part (makeLayer) is compiled and built only when the page uses
// a legacy colour. Nothing is drawn before that frame, so a colour that a script assigns earlier
// is drawn in it, with the rest of the page.
//
// The build joins this file from one unit per concern, in this order: this prologue, colour
// values, derived colours, drawing, the page's style text, the layer's state, following the
// page, document.all and installation. All of them run inside this one function.
(function () {
    'use strict';

    // The scripting names and the parts they set.
    const scriptNames = {
        scrollbarBaseColor: 'base',
        scrollbarFaceColor: 'face',
        scrollbarTrackColor: 'track',
        scrollbar3dLightColor: '3dlight',
        scrollbarArrowColor: 'arrow',
        scrollbarHighlightColor: 'highlight',
        scrollbarShadowColor: 'shadow',
        scrollbarDarkShadowColor: 'darkshadow',
    };

    // The drawing part, made when the page first turns out to use a legacy colour.
    let layer = null;
    // The page has been read in its first frame: from then on changes are followed as they
    // come.
    let started = false;

    // Follows the page's changes from its first frame on.
    let observer = null;

    function theLayer() {
        if (!layer) {
            layer = makeLayer();
            watchFully();
        }
        return layer;
    }
