    // ---- Fader --------------------------------------------------------------------------
    // Adds the step to the colour number every delay milliseconds and starts again past
    // start + range; the number's low 24 bits are the colour 0xRRGGBB.

    let value = start;
    let lastFlash = -Infinity;

    function tick() {
        const next = value + step > start + range ? start : value + step;
        const colour = next % 0x1000000;
        if (flashes(shown, colour)) {
            const wait = lastFlash + flashGap - performance.now();
            if (wait > 0)
                return wait;
            lastFlash = performance.now();
        }
        value = next;
        show(colour);
        return delay;
    }

    begin(tick);
