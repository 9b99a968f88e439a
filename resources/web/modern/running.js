    // ---- Running ------------------------------------------------------------------------
    // Started with the page, as the classic onload call was. The effect stands still while the
    // page is hidden, while the visitor asks for reduced motion (followed while the page is
    // open) and while the page's root element carries data-scrollbar-effect="paused"; it then
    // goes on from where it stood, with the time that was left to the next step. A visitor who
    // asks for reduced motion from the start keeps the first colour, which the style sheet shows
    // without any script. Each tick shows a step and gives the milliseconds to the next one.

    const reducedMotion = window.matchMedia ? window.matchMedia('(prefers-reduced-motion: reduce)') : null;
    const rootElement = document.documentElement;
    let timer = 0, due = 0, left = 0;

    function wanted() {
        return !document.hidden && !(reducedMotion && reducedMotion.matches)
            && rootElement.getAttribute('data-scrollbar-effect') !== 'paused';
    }

    function begin(tick) {
        function next() {
            timer = 0;
            const wait = tick();
            due = performance.now() + wait;
            timer = setTimeout(next, wait);
        }

        function follow() {
            if (wanted() && !timer) {
                if (left > 0) {
                    due = performance.now() + left;
                    timer = setTimeout(next, left);
                } else {
                    next();
                }
            } else if (!wanted() && timer) {
                clearTimeout(timer);
                timer = 0;
                left = Math.max(0, due - performance.now());
            }
        }

        function run() {
            document.addEventListener('visibilitychange', follow);
            if (reducedMotion && reducedMotion.addEventListener)
                reducedMotion.addEventListener('change', follow);
            else if (reducedMotion)
                reducedMotion.addListener(follow);
            new MutationObserver(follow).observe(rootElement,
                { attributes: true, attributeFilter: ['data-scrollbar-effect'] });
            follow();
        }

        if (document.readyState === 'loading')
            document.addEventListener('DOMContentLoaded', run, { once: true });
        else
            run();
    }
