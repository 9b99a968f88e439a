// Run by the designer's preview in a world of its own once the sample page is parsed. The sample
// page is a few lines long, and in a tall preview it would fit without a scroll bar, taking away
// the bar being designed: the page is made twice the preview's height at least. The document's
// file, and the code in it, stay as they are.
(function () {
    if (document.documentElement)
        document.documentElement.style.setProperty('min-height', '200vh');
})();
