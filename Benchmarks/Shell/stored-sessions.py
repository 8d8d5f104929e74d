#!/usr/bin/env python3
# Writes a state folder holding one project over FOLDER with COUNT stored terminal sessions, the
# first one current, as a restart of the program would find them. The sessions run in FOLDER, or
# the current one in --current and the others in --others.
#
#   stored-sessions.py STATE-FOLDER FOLDER COUNT [--current FOLDER] [--others FOLDER]
import argparse, json, uuid

arguments = argparse.ArgumentParser()
arguments.add_argument("state")
arguments.add_argument("folder")
arguments.add_argument("count", type=int)
arguments.add_argument("--current")
arguments.add_argument("--others")
given = arguments.parse_args()
project = str(uuid.uuid4()).upper()
ids = [str(uuid.uuid4()).upper() for _ in range(given.count)]
folders = [given.current or given.folder] + [given.others or given.folder] * (given.count - 1)
json.dump([{"colour": "graphite", "directory": given.folder, "icon": "folder", "id": project, "name": "sessions"}],
          open(f"{given.state}/projects.json", "w"))
json.dump({"current": ids[0], "sessions": [{"directory": folder, "id": i, "kind": "terminal", "title": "Terminal"}
                                           for i, folder in zip(ids, folders)]}, open(f"{given.state}/sessions.json", "w"))
