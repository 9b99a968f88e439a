    // ---- Following the page -------------------------------------------------------------

    function hasLegacyInlineStyle(element) {
        const text = element.getAttribute && element.getAttribute('style');
        return !!text && /scrollbar-/i.test(text);
    }

    // Whether the page's markup uses a legacy colour anywhere: a style element's text or a
    // style attribute that names one.
    function markupUsesLegacy() {
        for (const style of document.getElementsByTagName('style')) {
            if (/scrollbar-/i.test(style.textContent || ''))
                return true;
        }
        return document.querySelector('[style*="scrollbar-" i]') !== null;
    }

    function styleElementOf(node) {
        for (; node; node = node.parentNode) {
            if (node.nodeName && node.nodeName.toLowerCase() === 'style')
                return node;
        }
        return null;
    }

    function insideStyle(node) {
        return styleElementOf(node) !== null;
    }

    function touchesLegacy(node) {
        if (node.nodeType !== Node.ELEMENT_NODE)
            return false;
        if (node.localName === 'style' || hasLegacyInlineStyle(node))
            return true;
        return !!node.querySelector('style,[style*="scrollbar-" i]');
    }

    function mutationsMatter(records) {
        for (const record of records) {
            if (record.type === 'attributes') {
                const before = record.oldValue || '';
                const after = record.target.getAttribute('style') || '';
                if (/scrollbar-/i.test(before + after) || (layer && layer.hasScriptColours(record.target)))
                    return true;
            } else if (insideStyle(record.target)) {
                return true;
            } else if (record.type === 'childList') {
                if (layer && layer.followsTree())
                    return true;
                for (const node of record.addedNodes) {
                    if (touchesLegacy(node))
                        return true;
                }
                for (const node of record.removedNodes) {
                    if (touchesLegacy(node))
                        return true;
                }
            }
        }
        return false;
    }

    // Until the page uses a legacy colour, only what could bring one in is watched: added
    // nodes, style attributes as they now read, and the text of style elements. Every text
    // change of the page and the old value of every restyled element matter only once bars
    // are drawn (a colour taken away must be noticed); keeping them on an ordinary page would
    // slow down every frame of a page that restyles many elements.
    const lightWatch = { childList: true, subtree: true, attributes: true, attributeFilter: ['style'] };
    const styleTextWatch = { childList: true, subtree: true, characterData: true };
    const fullWatch = {
        childList: true,
        subtree: true,
        characterData: true,
        attributes: true,
        attributeFilter: ['style'],
        attributeOldValue: true,
    };

    function watchFully() {
        if (observer)
            observer.observe(document, fullWatch);
    }

    function watchStyleText(node) {
        if (node.nodeType !== Node.ELEMENT_NODE)
            return;
        if (node.localName === 'style')
            observer.observe(node, styleTextWatch);
        for (const style of node.getElementsByTagName('style'))
            observer.observe(style, styleTextWatch);
    }

    function hasLegacyStyleText(style) {
        return !!style && /scrollbar-/i.test(style.textContent || '');
    }

    // Whether node brings a legacy colour into the page: as a style element, through its style
    // attribute, or through either of these further down.
    function bringsLegacy(node) {
        if (node.nodeType !== Node.ELEMENT_NODE)
            return false;
        if (hasLegacyInlineStyle(node) || (node.localName === 'style' && hasLegacyStyleText(node)))
            return true;
        if (node.querySelector('[style*="scrollbar-" i]'))
            return true;
        for (const style of node.getElementsByTagName('style')) {
            if (hasLegacyStyleText(style))
                return true;
        }
        return false;
    }

    // The light watch's records: whether the page now uses a legacy colour. New style
    // elements are watched from here on.
    function recordsBringLegacy(records) {
        const seen = new Set();
        let brings = false;
        for (const record of records) {
            if (record.type === 'attributes') {
                if (!brings && !seen.has(record.target)) {
                    seen.add(record.target);
                    brings = hasLegacyInlineStyle(record.target);
                }
                continue;
            }
            const style = styleElementOf(record.target);
            if (style) {
                if (!brings && !seen.has(style)) {
                    seen.add(style);
                    brings = hasLegacyStyleText(style);
                }
                continue;
            }
            for (const node of record.addedNodes) {
                watchStyleText(node);
                brings = brings || bringsLegacy(node);
            }
        }
        return brings;
    }
