    // ---- Colour values ------------------------------------------------------------------
    // Legacy colour values, as markup writes them and scripts assign them, read as 0xRRGGBB.

    let colourContext = null;

    function namedColour(text) {
        // Colour names and functional notations are left to the engine's own parser.
        if (!colourContext) {
            const canvas = typeof OffscreenCanvas === 'function'
                ? new OffscreenCanvas(1, 1)
                : document.createElement('canvas');
            colourContext = canvas.getContext('2d');
        }
        if (!colourContext)
            return null;
        for (const probe of ['#000000', '#ffffff']) {
            colourContext.fillStyle = probe;
            colourContext.fillStyle = text;
            const result = String(colourContext.fillStyle);
            if (result === probe)
                continue; // not taken, or the probe itself: the other probe tells
            let match = /^#([0-9a-f]{6})$/i.exec(result);
            if (match)
                return parseInt(match[1], 16);
            match = /^rgba?\((\d+),\s*(\d+),\s*(\d+)/.exec(result);
            if (match)
                return (Number(match[1]) << 16) | (Number(match[2]) << 8) | Number(match[3]);
            return null;
        }
        return null;
    }

    // A legacy colour value as 0xRRGGBB, or null when it is none. Numbers (as scripts assign
    // them) are the colour's RRGGBB digits read as one number: 2000050 is 0x1E84B2. Texts may
    // be six or three hex digits with or without '#' (the generated code writes C0C0C0), a run
    // of decimal digits of any other length (a number written as text), a colour name or a
    // functional notation such as rgb(1, 2, 3).
    function parseColour(value) {
        if (typeof value === 'number') {
            if (!Number.isFinite(value) || value < 0)
                return null;
            return Math.floor(value) % 0x1000000;
        }
        if (value === null || value === undefined)
            return null;
        const text = String(value).trim();
        let match = /^#?([0-9a-f]{6})$/i.exec(text);
        if (match)
            return parseInt(match[1], 16);
        match = /^#?([0-9a-f])([0-9a-f])([0-9a-f])$/i.exec(text);
        if (match)
            return parseInt(match[1] + match[1] + match[2] + match[2] + match[3] + match[3], 16);
        if (/^\d+$/.test(text))
            return Number(text) % 0x1000000;
        if (text === '' || /^#/.test(text) || /^(inherit|initial|unset|revert|currentcolor|transparent)$/i.test(text))
            return null;
        return namedColour(text);
    }

    function hex(colour) {
        return '#' + (0x1000000 + colour).toString(16).slice(1);
    }
