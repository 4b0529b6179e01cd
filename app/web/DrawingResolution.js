// How many canvas pixels the game draws for each page pixel. The window asks for the screen's
// own density, but a sharp phone screen (three device pixels to a page pixel) has nine times
// the pixels of a plain one, and filling them can cost more than a frame at 60 a second.
//
// Measured in headless Chromium (software GL), Level 5 in an 800 x 360 page at three device
// pixels a page pixel, frame to frame median: 28.6 ms drawn at 3 (2400 x 1080 canvas pixels);
// 16.7 ms drawn at 2 (1600 x 720) on a quiet machine, but 45 ms on two busy cores, 27 ms at 1.5
// and 20 ms at 1.25 there; 16.7 ms at 1 everywhere. So no one sharpness holds 60 frames a second
// on every machine. The game starts at most twice as sharp as the page (past what the eye tells
// apart at a phone's distance) and within the 1600 x 720 canvas pixels that held on the quiet
// machine, and watches its frames: while they come slower than the display's, it steps down
// towards the page's own pixels, never coarser, and stays there.
mergeInto(LibraryManager.library, {
  $drawingResolution: {
    // Device pixels a page pixel the game draws at most.
    ceiling: 2,
    // Canvas pixels the game draws at most, whatever the page's size.
    maxPixels: 1600 * 720,
    // A step down when, of this many frames, the median comes later than the display's 60 a
    // second or one in ten comes later than its next refresh.
    framesJudged: 30,
    slowMedianMs: 17.5,
    slowTailMs: 20,
    step: 0.5,
    watching: false,
    watch: function() {
      if (drawingResolution.watching) return;
      drawingResolution.watching = true;
      var intervals = [];
      var last = 0;
      var frame = function(now) {
        if (last > 0) intervals.push(now - last);
        last = now;
        if (intervals.length >= drawingResolution.framesJudged) {
          intervals.sort(function(a, b) { return a - b; });
          var median = intervals[intervals.length >> 1];
          var tail = intervals[Math.floor(intervals.length * 0.9)];
          intervals = [];
          var slow = median > drawingResolution.slowMedianMs || tail > drawingResolution.slowTailMs;
          if (slow && drawingResolution.ceiling > 1) {
            drawingResolution.ceiling = Math.max(1, drawingResolution.ceiling - drawingResolution.step);
            console.log("page: drawing at " + drawingResolution.ceiling + " canvas pixels a page pixel at most");
            // The window reads the density again when the page is resized.
            window.dispatchEvent(new Event("resize"));
          }
        }
        if (drawingResolution.ceiling > 1) requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
    },
  },
  emscripten_get_device_pixel_ratio__deps: ["$drawingResolution"],
  emscripten_get_device_pixel_ratio: function() {
    var screenRatio = (typeof devicePixelRatio == "number" && devicePixelRatio) || 1;
    if (screenRatio > 1) drawingResolution.watch();
    var canvas = Module["canvas"];
    var box = canvas ? canvas.getBoundingClientRect() : { width: innerWidth, height: innerHeight };
    var withinPixels = Math.sqrt(drawingResolution.maxPixels / Math.max(1, box.width * box.height));
    return Math.max(1, Math.min(screenRatio, drawingResolution.ceiling, withinPixels));
  },
});
