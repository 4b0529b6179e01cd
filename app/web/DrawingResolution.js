// How many canvas pixels the game draws for each page pixel. The window asks for the screen's
// own density, but a sharp phone screen (three device pixels to a page pixel) has nine times
// the pixels of a plain one, and filling them costs more than a frame at 60 a second.
// Measured in headless Chromium (software GL) running Levels 3 and 5 in an 800 x 360 page:
// at 2 device pixels a page pixel (1600 x 720 canvas pixels) every frame keeps up with the
// display (frame to frame median 16.7 ms, 99th percentile under 19 ms); at 2.5 (2000 x 900)
// Level 5's 99th percentile reaches 37 ms, at 3 (2400 x 1080) the median is 28 ms. So the game
// draws at most twice as sharp as the page, and at most the 1600 x 720 canvas pixels that held
// at that measure, whatever the page's size; it never draws coarser than the page itself. Two
// device pixels to a page pixel is also past what the eye tells apart at a phone's distance.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function() {
    var MAX_RATIO = 2;
    var MAX_PIXELS = 1600 * 720;
    var screenRatio = (typeof devicePixelRatio == "number" && devicePixelRatio) || 1;
    var canvas = Module["canvas"];
    var box = canvas ? canvas.getBoundingClientRect() : { width: innerWidth, height: innerHeight };
    var area = Math.max(1, box.width * box.height);
    var withinBudget = Math.sqrt(MAX_PIXELS / area);
    return Math.max(1, Math.min(screenRatio, MAX_RATIO, withinBudget));
  },
});
