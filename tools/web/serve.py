#!/usr/bin/env python3
"""A static server for the web build's site (tools/web/serve.sh): sends a file's gzip copy
(FILE.gz beside it, made by the build) to a browser that takes gzip, with the file's own type."""
import functools
import http.server
import os
import sys


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        '.wasm': 'application/wasm',
        '.data': 'application/octet-stream',
        '.webmanifest': 'application/manifest+json',
        '.js': 'text/javascript',
    }

    def send_head(self):
        path = self.translate_path(self.path)
        gzipped = path + '.gz'
        takes_gzip = 'gzip' in self.headers.get('Accept-Encoding', '')
        if not takes_gzip or not os.path.isfile(path) or not os.path.isfile(gzipped):
            return super().send_head()
        body = open(gzipped, 'rb')
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        self.send_header('Content-Encoding', 'gzip')
        self.send_header('Content-Length', str(os.fstat(body.fileno()).st_size))
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Cache-Control', 'no-cache')
        self.end_headers()
        return body


def main():
    site, port = sys.argv[1], int(sys.argv[2])
    handler = functools.partial(SiteHandler, directory=site)
    with http.server.ThreadingHTTPServer(('0.0.0.0', port), handler) as server:
        server.serve_forever()


if __name__ == '__main__':
    try:
        main()
    except KeyboardInterrupt:
        pass
