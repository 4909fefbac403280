// Serves a folder over HTTP on 127.0.0.1 with the two headers that make a page
// cross-origin isolated, which the game's WebAssembly threads need. Prints
// the address once it listens.
// Usage: node tools/serve_site.mjs FOLDER [PORT] [--no-isolation]
//   PORT 0 (the default) takes a free port; --no-isolation leaves the headers
//   out, as a plain static server would.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';

const args = process.argv.slice(2);
const isolation = !args.includes('--no-isolation');
const [folder, port = '0'] = args.filter((arg) => !arg.startsWith('--'));
if (!folder) {
  console.error('usage: node tools/serve_site.mjs FOLDER [PORT] [--no-isolation]');
  process.exit(2);
}
const root = resolve(folder);

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.svg': 'image/svg+xml',
};

const server = createServer(async (request, response) => {
  const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
  const headers = { 'Cache-Control': 'no-store' };
  if (isolation) {
    headers['Cross-Origin-Opener-Policy'] = 'same-origin';
    headers['Cross-Origin-Embedder-Policy'] = 'require-corp';
  }
  if (file !== root && !file.startsWith(root + sep)) {
    response.writeHead(403, headers).end();
    return;
  }
  try {
    const body = await readFile(file);
    headers['Content-Type'] = TYPES[extname(file)] || 'application/octet-stream';
    response.writeHead(200, headers).end(request.method === 'HEAD' ? undefined : body);
  } catch {
    response.writeHead(404, headers).end('not found\n');
  }
});
server.listen(Number(port), '127.0.0.1', () => {
  console.log(`Serving ${root} at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops it)`);
});
