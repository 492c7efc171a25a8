"""tls_front.py CERTIFICATE KEY URL: relays TLS connections to a plain web server. Prints the port it listens on."""

import asyncio
import ssl
import sys
from urllib.parse import urlsplit

certificate, key, url = sys.argv[1:]


async def copy(reader, writer):
    try:
        while data := await reader.read(65536):
            writer.write(data)
            await writer.drain()
    finally:
        writer.close()


async def relay(from_client, to_client):
    from_server, to_server = await asyncio.open_connection("127.0.0.1", urlsplit(url).port)
    await asyncio.gather(copy(from_client, to_server), copy(from_server, to_client), return_exceptions=True)


async def main():
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, key)
    front = await asyncio.start_server(relay, "127.0.0.1", 0, ssl=context)
    print(front.sockets[0].getsockname()[1], flush=True)
    await front.serve_forever()


asyncio.run(main())
