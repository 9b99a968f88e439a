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

    function insideStyle(node) {
        for (; node; node = node.parentNode) {
            if (node.nodeName && node.nodeName.toLowerCase() === 'style')
                return true;
        }
        return false;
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
