    // ---- Blinker ------------------------------------------------------------------------
    // One tick per interval: colours 1 to N in turn, then ticks that change nothing until
    // the count is reached, as the classic script counts.

    let tick = 0;

    function blink() {
        tick = tick >= count ? 0 : tick + 1;
        if (tick >= 1 && tick <= colours.length)
            show(colours[tick - 1]);
        return interval;
    }

    begin(blink);
