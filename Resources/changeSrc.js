// Loads the pictures an article marks for lazy loading: an image whose address is in "data-src" gets it as its
// source, so that it shows in the page and the picture list and preview see its real address.
(function () {
  var images = document.querySelectorAll('img[data-src]');
  for (var i = 0; i < images.length; i++) {
    var source = images[i].getAttribute('data-src');
    if (source) images[i].src = source;
    images[i].removeAttribute('data-src');
  }
  return images.length;
})();
