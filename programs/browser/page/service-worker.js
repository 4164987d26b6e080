// Keeps one version of the site in the browser's cache, so that every visit after the first starts
// with no network. The site's build writes the version and the list of files below; a new version
// is a new worker, which fetches its whole list into a cache of its own before it takes over, so a
// page never gets files of two versions.
'use strict';

var VERSION = '@VERSION@';
var FILES = @FILES@;
var CACHE = 'pellimore-' + VERSION;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // Past the HTTP cache: a file it still holds may be the old version's.
    return cache.addAll(FILES.map(function (f) { return new Request(f, {cache: 'reload'}); }));
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) {
      return n.indexOf('pellimore-') === 0 && n !== CACHE;
    }).map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

// A page that has not started the game yet asks a waiting worker to take over; it does only when
// that page is the site's one window, so that no open game gets the new version's files.
self.addEventListener('message', function (event) {
  if (event.data !== 'take over') return;
  event.waitUntil(self.clients.matchAll({type: 'window', includeUncontrolled: true}).then(function (windows) {
    if (windows.length <= 1) return self.skipWaiting();
  }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  // The site's own address is its page; the options in the query are the page's to read.
  var key = url.pathname === self.registration.scope.replace(/^[a-z]+:\/\/[^/]+/, '') ? 'index.html' : null;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(key || request, {ignoreSearch: true});
  }).then(function (hit) {
    // Anything outside the version's list (the maker's servers) goes to the network.
    return hit || fetch(request);
  }));
});
