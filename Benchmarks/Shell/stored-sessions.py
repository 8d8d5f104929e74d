#!/usr/bin/env python3
# Writes a state folder holding one project over FOLDER with COUNT stored terminal sessions, the
# first one current, as a restart of the program would find them.
#
#   stored-sessions.py STATE-FOLDER FOLDER COUNT
import json, sys, uuid

state, folder, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
project = str(uuid.uuid4()).upper()
ids = [str(uuid.uuid4()).upper() for _ in range(count)]
json.dump([{"colour": "graphite", "directory": folder, "icon": "folder", "id": project, "name": "sessions"}],
          open(f"{state}/projects.json", "w"))
json.dump({"current": ids[0], "sessions": [{"directory": folder, "id": i, "kind": "terminal", "title": "Terminal"}
                                           for i in ids]}, open(f"{state}/sessions.json", "w"))
