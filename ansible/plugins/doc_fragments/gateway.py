# -*- coding: utf-8 -*-
# Copyright 2026 GX114 Configurator developers
# The options every module of the collection takes: the gateway and the gx114 program.

from __future__ import absolute_import, division, print_function
__metaclass__ = type


class ModuleDocFragment(object):
    DOCUMENTATION = r'''
options:
  device:
    description: The gateway as C(HOST[:PORT]); without a port the boot port 2008, then 2007.
    type: str
    required: true
  gx114:
    description: The gx114 program, a path or a name looked up on PATH.
    type: path
    default: gx114
notes:
  - Runs on the control node (with a local connection or delegated to localhost) and needs the
    C(gx114) tool installed there (package gx114-cli).
'''

    # The options of the modules that write to the gateway.
    WRITE = r'''
options:
  read_back:
    description: Read each image back after writing it and compare.
    type: bool
    default: true
  allow_unverified:
    description: Accept the outcome C(unverified) (written, not read back) as success.
    type: bool
    default: false
  workspace:
    description: The workspace (uploader, firmware in C(MASTER), job files) when the folder is
      not in its C(PROJECTS) folder.
    type: path
'''
