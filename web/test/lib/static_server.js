// A small static file server on 127.0.0.1 for the built site, with the MIME types a browser
// insists on (application/wasm for streaming compilation). It can also play dead, to show that
// a page once loaded keeps working offline.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const MIME_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
};

/// Serves `root` on a free port of 127.0.0.1. Resolves to {url, close(), setOffline(bool),
/// replace(pathname, transform), requests}; replace() serves a file changed by
/// transform(text), as a new version of the site would.
function serveDirectory(root) {
  const base = path.resolve(root);
  let offline = false;
  const replacements = new Map();
  const requests = [];
  const server = http.createServer((req, res) => {
    if (offline) {
      req.socket.destroy();  // as if the network were gone: no answer at all
      return;
    }
    let pathname;
    try {
      pathname = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    if (pathname.endsWith('/')) pathname += 'index.html';
    const file = path.join(base, pathname);
    if (file !== base && !file.startsWith(base + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    requests.push(pathname);
    fs.stat(file, (statError, stat) => {
      if (statError || !stat.isFile()) {
        res.writeHead(404, {'Content-Type': 'text/plain'}).end('not found');
        return;
      }
      const transform = replacements.get(pathname);
      const body = transform ? Buffer.from(transform(fs.readFileSync(file, 'utf8'))) : null;
      res.writeHead(200, {
        'Content-Type': MIME_TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream',
        'Content-Length': body ? body.length : stat.size,
        'Cache-Control': 'no-cache',
      });
      if (req.method === 'HEAD') {
        res.end();
      } else if (body) {
        res.end(body);
      } else {
        fs.createReadStream(file).pipe(res);
      }
    });
  });
  server.keepAliveTimeout = 1000;
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      resolve({
        url: `http://127.0.0.1:${port}/`,
        requests,
        replace(pathname, transform) {
          if (transform) replacements.set(pathname, transform);
          else replacements.delete(pathname);
        },
        setOffline(value) {
          offline = value;
          if (value) server.closeAllConnections();
        },
        close: () => new Promise((done) => {
          server.closeAllConnections();
          server.close(() => done());
        }),
      });
    });
  });
}

module.exports = {serveDirectory};
