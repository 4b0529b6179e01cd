"use strict";
// Keeps the game's own files so that it starts with no network after one visit. tools/web.sh
// writes the build's stamp (a hash of the files below) and the file list when it copies this
// worker: a new build is a new worker, whose activation drops the caches of the old ones.
const STAMP = "@STAMP@";
const FILES = ["@FILES@"];
const PREFIX = "tolvaren-";
const CACHE = PREFIX + STAMP;

self.addEventListener("install", (event) => {
  // "no-cache" asks the server whether the browser's copy is still this build's, so the files
  // the page has just downloaded need not come down a second time, and a stale copy never does.
  const requests = FILES.map((file) => new Request(file, { cache: "no-cache" }));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(requests))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith(PREFIX) && name !== CACHE)
                                      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The page is one page: the start address ("./") and any link with settings or a scene in its
// query are all index.html.
const page = new URL("index.html", self.registration.scope).href;
function isThePage(request) {
  const url = new URL(request.url);
  url.search = "";
  return request.mode === "navigate" && (url.href === self.registration.scope || url.href === page);
}

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  const wanted = isThePage(event.request) ? page : event.request;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(wanted, { ignoreSearch: true }))
    .then((kept) => kept ?? fetch(event.request)));
});
