#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright 2026 GX114 Configurator developers

from __future__ import absolute_import, division, print_function
__metaclass__ = type

DOCUMENTATION = r'''
---
module: gateway_restore
short_description: Put a backup back on a GX114 gateway
description:
  - Writes a backup folder (one that C(gx114 update) or M(gx114.gateway.gateway_backup) kept)
    back to the gateway with C(gx114 restore), byte for byte as it was read, with the outcome
    words of an update. What the gateway holds first is kept as a backup of its own.
  - The outcomes C(refused), C(not-written), C(partial) and C(unverified) (unless
    C(allow_unverified)) fail the task with the outcome's text.
version_added: 1.0.0
author: GX114 Configurator developers
extends_documentation_fragment:
  - gx114.gateway.gateway
  - gx114.gateway.gateway.write
options:
  backup:
    description: The backup folder.
    type: path
    required: true
  backup_first:
    description: Keep what the gateway holds before writing the backup back.
    type: bool
    default: true
notes:
  - Check mode writes nothing and reports the task as changed.
'''

EXAMPLES = r'''
- name: Put back what the gateway held before the last update
  gx114.gateway.gateway_restore:
    backup: "{{ update.backup }}"
    device: "{{ gx114_address }}"
'''

RETURN = r'''
outcome:
  description: The outcome word of the restore.
  returned: unless in check mode
  type: str
  sample: verified
backup:
  description: The folder that keeps what the gateway held before the restore.
  returned: unless in check mode, with C(backup_first)
  type: str
result:
  description: The tool's JSON outcome of the device.
  returned: unless in check mode
  type: dict
'''

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.gx114.gateway.plugins.module_utils import gx114


def main():
    module = AnsibleModule(
        argument_spec=gx114.argument_spec(
            write=True,
            backup=dict(type='path', required=True),
            backup_first=dict(type='bool', default=True),
        ),
        supports_check_mode=True,
    )
    params = module.params
    if module.check_mode:
        module.exit_json(changed=True)
    arguments = ['restore', params['backup']] + gx114.write_args(module, params['backup_first'])
    rc, out, err = gx114.run(module, arguments)
    gx114.finish_write(module, rc, out, err, params['allow_unverified'])


if __name__ == '__main__':
    main()
