#!/usr/bin/python3
"""A picture server for the tests: FTP on 127.0.0.1 at a free port, over one folder.

    ftp_server.py ROOT USER PASSWORD   (an empty USER serves anonymous logins)

Prints the port on the first line once it listens, then serves until its standard input
closes (the test that started it ended, however it ended).
"""
import logging
import os
import sys
import threading

try:
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler
    from pyftpdlib.servers import FTPServer
except ImportError:
    sys.stderr.write("python3-pyftpdlib is not installed (scripts/setup installs it)\n")
    sys.exit(3)

logging.basicConfig(level=logging.CRITICAL)
root, user, password = sys.argv[1:4]
authorizer = DummyAuthorizer()
if user:
    authorizer.add_user(user, password, root, perm="elr")
else:
    authorizer.add_anonymous(root, perm="elr")


class Handler(FTPHandler):
    authorizer = authorizer
    # Refused logins are answered at once: the tests wait for the answer, not a penalty.
    auth_failed_timeout = 0


server = FTPServer(("127.0.0.1", 0), Handler)
print(server.socket.getsockname()[1], flush=True)


def stop_when_parent_goes():
    sys.stdin.read()
    os._exit(0)


threading.Thread(target=stop_when_parent_goes, daemon=True).start()
server.serve_forever()
