#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright 2026 GX114 Configurator developers

from __future__ import absolute_import, division, print_function
__metaclass__ = type

DOCUMENTATION = r'''
---
module: gateway_backup
short_description: Keep what a GX114 gateway holds as a backup folder
description:
  - Reads the gateway with C(gx114 pull) into a new folder C(HOST-PORT-TIME) of C(backup_dir)
    (the time in UTC, C(YYYYMMDDTHHMMSSZ)), the form in which C(gx114 update) keeps its
    backups, so that M(gx114.gateway.gateway_restore) puts either back.
  - With C(keep), the oldest backups of the same gateway in C(backup_dir) beyond that number are
    removed.
version_added: 1.0.0
author: GX114 Configurator developers
extends_documentation_fragment:
  - gx114.gateway.gateway
options:
  backup_dir:
    description: The folder of the backups, normally C(WORKSPACE/PROJECTS/NAME/backups).
    type: path
    required: true
  keep:
    description: How many backups of this gateway to keep, the newest; 0 keeps all.
    type: int
    default: 0
notes:
  - Check mode reads nothing and writes nothing; it tells which backups would be removed.
'''

EXAMPLES = r'''
- name: Keep the last five backups of every gateway
  gx114.gateway.gateway_backup:
    device: "{{ gx114_address }}"
    backup_dir: /srv/gx114/PROJECTS/Plant1/backups
    keep: 5
'''

RETURN = r'''
backup:
  description: The backup folder written.
  returned: changed and not in check mode
  type: str
  sample: /srv/gx114/PROJECTS/Plant1/backups/192.0.2.10-2008-20260101T120000Z
identity:
  description: The gateway's answer to hello.
  returned: changed and not in check mode
  type: str
removed:
  description: The older backups of the gateway removed by C(keep).
  returned: always
  type: list
  elements: str
'''

import os
import re
import shutil
import time

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.gx114.gateway.plugins.module_utils import gx114, gx114_pull

_STAMP = re.compile(r'^\d{8}T\d{6}Z(-\d+)?$')


def _prefix(device):
    host, _, port = device.partition(':')
    return '%s-%s-' % (host, port or '2008')


def backups_of(backup_dir, device):
    """The backup folders of `device` in `backup_dir`, oldest first."""
    prefix = _prefix(device)
    if not os.path.isdir(backup_dir):
        return []
    names = [name for name in os.listdir(backup_dir)
             if name.startswith(prefix) and _STAMP.match(name[len(prefix):])
             and os.path.isdir(os.path.join(backup_dir, name))]
    return [os.path.join(backup_dir, name) for name in sorted(names)]


def main():
    module = AnsibleModule(
        argument_spec=gx114.argument_spec(
            backup_dir=dict(type='path', required=True),
            keep=dict(type='int', default=0),
        ),
        supports_check_mode=True,
    )
    params = module.params
    if params['keep'] < 0:
        module.fail_json(msg='keep must be 0 or more')
    result = dict(changed=True, removed=[])
    if not module.check_mode:
        stamp = time.strftime('%Y%m%dT%H%M%SZ', time.gmtime())
        folder = os.path.join(params['backup_dir'], _prefix(params['device']) + stamp)
        number = 2
        while os.path.exists(folder):
            folder = os.path.join(params['backup_dir'],
                                  '%s%s-%d' % (_prefix(params['device']), stamp, number))
            number += 1
        read = gx114_pull.pull(module, folder)
        result.update(backup=folder, identity=read['identity'])
    existing = backups_of(params['backup_dir'], params['device'])
    if params['keep'] > 0 and len(existing) > params['keep']:
        result['removed'] = existing[:len(existing) - params['keep']]
        if not module.check_mode:
            for old in result['removed']:
                shutil.rmtree(old)
    module.exit_json(**result)


if __name__ == '__main__':
    main()
