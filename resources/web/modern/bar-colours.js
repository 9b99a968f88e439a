    // ---- Bar colours --------------------------------------------------------------------
    // Shows a base colour on the page's scroll bar: the part colours derived from it go into
    // the custom properties that the style sheet above draws the bar with, set in one rule of a
    // style sheet of the script's own that only the bar's parts match. A step then restyles the
    // bar alone, not every element of the page. Without such style sheets (browsers older than
    // 2023) the bar keeps the first colour.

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
        for (const part of ['face', '3dlight', 'highlight', 'shadow', 'darkshadow', 'arrow'])
            partStyle.setProperty('--scrollbar-' + part, hexText(parts[part]));
        partStyle.setProperty('--scrollbar-track', hexText(checkerTone(parts.face, parts.highlight)));
        shown = base;
    }
