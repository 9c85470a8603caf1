// Fits an article page to the phone: a page without a viewport of its own gets the device width, and no
// picture is wider than the text column (pictures keep their proportions).
(function () {
  if (!document.querySelector('meta[name="viewport"]')) {
    var meta = document.createElement('meta');
    meta.name = 'viewport';
    meta.content = 'width=device-width, initial-scale=1';
    (document.head || document.documentElement).appendChild(meta);
  }
  var images = document.getElementsByTagName('img');
  for (var i = 0; i < images.length; i++) {
    images[i].style.maxWidth = '100%';
    images[i].style.height = 'auto';
  }
  return images.length;
})();
