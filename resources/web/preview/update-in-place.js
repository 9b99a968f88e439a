// Applied in a world of its own, invisible to the page's scripts. It changes the page only
// when the page shows, in full, the document the update starts from, and only in the pieces
// given: every style element's text and the body's colour attributes. The compatibility layer
// sees the style text change and redraws before the next frame. The program calls it with the
// update (u): the style texts and body colours to show, and those the page must show now.
(function (u) {
    if (document.readyState !== 'complete' || !document.body)
        return false;
    const styles = document.getElementsByTagName('style');
    if (styles.length !== u.styles.length)
        return false;
    for (let i = 0; i < styles.length; ++i) {
        if (styles[i].textContent !== u.shownStyles[i])
            return false;
    }
    for (const [name, value] of u.shownBody) {
        if (document.body.getAttribute(name) !== value)
            return false;
    }
    for (let i = 0; i < styles.length; ++i) {
        if (styles[i].textContent !== u.styles[i])
            styles[i].textContent = u.styles[i];
    }
    for (const [name, value] of u.body) {
        if (document.body.getAttribute(name) !== value)
            document.body.setAttribute(name, value);
    }
    return true;
})
