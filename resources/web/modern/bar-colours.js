    // ---- Bar colours --------------------------------------------------------------------
    // Shows a base colour on the page's scroll bar: the part colours derived from it go into
    // the custom properties that the style sheet above draws the bar with.

    const rootStyle = document.documentElement.style;
    let shown = first;

    function hexText(colour) {
        return '#' + (0x1000000 + colour).toString(16).slice(1).toUpperCase();
    }

    function show(base) {
        const parts = deriveColours(base);
        for (const part of ['face', '3dlight', 'highlight', 'shadow', 'darkshadow', 'arrow'])
            rootStyle.setProperty('--scrollbar-' + part, hexText(parts[part]));
        rootStyle.setProperty('--scrollbar-track', hexText(checkerTone(parts.face, parts.highlight)));
        shown = base;
    }

    // Started with the page, as the classic onload call did; a visitor who asks for reduced
    // motion keeps the first colour, which the style sheet shows without any script.
    function begin(run) {
        if (window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches)
            return;
        if (document.readyState === 'loading')
            document.addEventListener('DOMContentLoaded', run, { once: true });
        else
            run();
    }
