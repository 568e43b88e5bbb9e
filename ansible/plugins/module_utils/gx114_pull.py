# -*- coding: utf-8 -*-
# Copyright 2026 GX114 Configurator developers
# What a gateway holds, read with `gx114 pull` into a folder: the identity it answered with and
# the rebuilt documents as plain data.

from __future__ import absolute_import, division, print_function
__metaclass__ = type

import os
import re
import xml.etree.ElementTree as ElementTree

from ansible_collections.gx114.gateway.plugins.module_utils import gx114

_READ_LINE = re.compile(r'^Read the device at (?P<where>\S+) \((?P<identity>.*)\): '
                        r'parameter block (?P<bank1>\d+) bytes, variable area (?P<bank2>\d+) bytes')


def pull(module, folder):
    """Reads the gateway into `folder` (new or empty); fails the task when it cannot be read.
    Returns what the tool said of the read: where, identity and the two images' sizes."""
    rc, out, err = gx114.run(module, ['pull', '--device', module.params['device'], folder])
    if rc != 0:
        module.fail_json(msg='the gateway cannot be read: %s' % err.strip(), rc=rc,
                         outcome='not-read')
    for line in out.splitlines():
        match = _READ_LINE.match(line)
        if match:
            return dict(where=match.group('where'), identity=match.group('identity'),
                        parameter_block_bytes=int(match.group('bank1')),
                        variable_area_bytes=int(match.group('bank2')))
    return dict(where=module.params['device'], identity='', parameter_block_bytes=0,
                variable_area_bytes=0)


def documents(folder):
    """The parameters (name: value) and variables (a dict per row) of a pulled folder."""
    parameters = {}
    par_gen = os.path.join(folder, 'ParGen.xml')
    if os.path.exists(par_gen):
        for element in ElementTree.parse(par_gen).getroot():
            parameters[element.tag] = element.text or ''
    variables = []
    for row in ElementTree.parse(os.path.join(folder, 'OPC_UA_Server.xml')).getroot().iter('row'):
        variables.append(dict((key, value) for key, value in row.attrib.items()
                              if key in ('Name', 'Type', 'Position', 'Length', 'ReadWrite')))
    return parameters, variables
