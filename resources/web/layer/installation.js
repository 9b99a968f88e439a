    // ---- Installation -------------------------------------------------------------------

    // The page's first frame: the page as parsed so far is read once, and from here on its
    // changes are followed (the rest of the parsing among them).
    function start() {
        if (started)
            return;
        started = true;
        try {
            if (layer || markupUsesLegacy())
                theLayer().redraw();
        } catch (e) {
            // see safeRedraw
        }
        observer = new MutationObserver((records) => {
            try {
                if (layer ? mutationsMatter(records) : recordsBringLegacy(records))
                    theLayer().scheduleRedraw();
            } catch (e) {
                theLayer().scheduleRedraw();
            }
        });
        if (layer) {
            watchFully();
        } else {
            observer.observe(document, lightWatch);
            watchStyleText(document.documentElement || document);
        }
    }

    function install() {
        const allDescriptor = Object.getOwnPropertyDescriptor(Document.prototype, 'all');
        if (allDescriptor && allDescriptor.get && allDescriptor.configurable) {
            const nativeAll = allDescriptor.get;
            const wrappers = new WeakMap();
            Object.defineProperty(Document.prototype, 'all', {
                configurable: true,
                enumerable: allDescriptor.enumerable,
                get() {
                    let wrapper = wrappers.get(this);
                    if (!wrapper) {
                        wrapper = makeAll(this, nativeAll.call(this));
                        wrappers.set(this, wrapper);
                    }
                    return wrapper;
                },
            });
        }

        for (const [name, part] of Object.entries(scriptNames)) {
            if (Object.getOwnPropertyDescriptor(CSSStyleDeclaration.prototype, name))
                continue;
            Object.defineProperty(CSSStyleDeclaration.prototype, name, {
                configurable: true,
                enumerable: true,
                get() {
                    try {
                        return theLayer().assigned(this, part);
                    } catch (e) {
                        return '';
                    }
                },
                set(value) {
                    try {
                        theLayer().assign(this, part, value);
                    } catch (e) {
                        // see safeRedraw
                    }
                },
            });
        }

        requestAnimationFrame(() => start());
    }

    // The tests evaluate this file in a world of their own with an exports object defined
    // first, and get the pure functions instead of an installed layer.
    if (typeof quendrelLegacyLayerExports === 'object' && quendrelLegacyLayerExports) {
        Object.assign(quendrelLegacyLayerExports, {
            parseColour,
            deriveColours,
            checkerTone,
            resolveColours,
            barRules,
            hex,
            legacyRules: (text) => legacyRules(sheetText(text), [], []),
        });
        return;
    }
    if (Object.getOwnPropertyDescriptor(CSSStyleDeclaration.prototype, 'scrollbarBaseColor'))
        return; // already in place in this world
    try {
        install();
    } catch (e) {
        // A page that cannot take the layer shows as it would without it.
    }
})();
