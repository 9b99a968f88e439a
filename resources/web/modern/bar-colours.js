    // ---- Bar colours --------------------------------------------------------------------
    // Shows a base colour on the page's scroll bar, in one rule of a style sheet of the
    // script's own that only the bar matches: the part colours derived from it go into the
    // custom properties that the style sheet above draws the bar's parts with, or, in Firefox,
    // which has no such parts, into scrollbar-color on the elements the style sheet gives it.
    // A step then restyles the bar alone, not every element of the page. Without such style
    // sheets (browsers older than 2023) the bar keeps the first colour.

    if (typeof CSSStyleSheet !== 'function' || !('adoptedStyleSheets' in document))
        return;
    const sheet = new CSSStyleSheet();
    const webkitParts = CSS.supports('selector(::-webkit-scrollbar-thumb)');
    sheet.insertRule((webkitParts ? barParts : firefoxBars) + '{}');
    const partStyle = sheet.cssRules[0].style;
    document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];
    let shown = first;

    function hexText(colour) {
        return '#' + (0x1000000 + colour).toString(16).slice(1).toUpperCase();
    }

    function show(base) {
        const parts = deriveColours(base);
        parts.track = checkerTone(parts.face, parts.highlight);
        if (webkitParts) {
            for (const part of ['face', '3dlight', 'highlight', 'shadow', 'darkshadow', 'arrow', 'track'])
                partStyle.setProperty('--scrollbar-' + part, hexText(parts[part]));
        } else {
            partStyle.setProperty('scrollbar-color', hexText(parts.face) + ' ' + hexText(parts[firefoxTrack]));
        }
        shown = base;
    }
