#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright 2026 GX114 Configurator developers

from __future__ import absolute_import, division, print_function
__metaclass__ = type

DOCUMENTATION = r'''
---
module: gateway_config
short_description: Ensure a GX114 gateway holds a configuration folder
description:
  - Compares the configuration folder C(path) with what the gateway holds (C(gx114 diff --device)).
    When they agree nothing is written and the task is not changed.
  - Otherwise it updates the gateway with C(gx114 update), which first keeps what the gateway
    holds as a backup folder, and returns the outcome word, the backup folder and the tool's JSON
    outcome.
  - The outcomes C(refused), C(not-written), C(partial) and C(unverified) (unless
    C(allow_unverified)) fail the task with the outcome's text.
version_added: 1.0.0
author: GX114 Configurator developers
extends_documentation_fragment:
  - gx114.gateway.gateway
  - gx114.gateway.gateway.write
options:
  path:
    description: The configuration folder, normally C(WORKSPACE/PROJECTS/NAME).
    type: path
    required: true
  firmware:
    description: Write the firmware too. The comparison covers the configuration only, so a
      gateway that holds the configuration is not written even when this is set.
    type: bool
    default: false
  backup:
    description: Keep what the gateway holds before writing. A gateway whose content cannot be
      read is not written while this is set.
    type: bool
    default: true
  backup_dir:
    description: Where to keep the backup; default C(PATH/backups).
    type: path
notes:
  - Check mode compares and writes nothing.
  - Diff mode returns the configuration difference, the gateway's values as before and the
    folder's as after.
seealso:
  - module: gx114.gateway.gateway_info
  - module: gx114.gateway.gateway_restore
'''

EXAMPLES = r'''
- name: Every gateway holds the plant's configuration
  gx114.gateway.gateway_config:
    path: /srv/gx114/PROJECTS/Plant1
    device: "{{ gx114_address }}"
  register: update

- name: Where the backup of each changed gateway went
  ansible.builtin.debug:
    msg: "{{ update.backup }}"
  when: update.changed
'''

RETURN = r'''
outcome:
  description: The outcome word of the update (C(verified), C(unverified), C(not-written),
    C(refused), C(partial)); absent when nothing had to be written.
  returned: when the gateway was updated
  type: str
  sample: verified
backup:
  description: The folder that keeps what the gateway held before the update.
  returned: when the gateway was updated with a backup
  type: str
  sample: /srv/gx114/PROJECTS/Plant1/backups/192.0.2.10-2008-20260101T120000Z
result:
  description: The tool's JSON outcome of the device (host, port, outcome, exit_code,
    operations_done, operations_total, verified, message, reason, backup).
  returned: when the gateway was updated
  type: dict
differences:
  description: The tool's JSON comparison of the folder with the gateway.
  returned: when the gateway could be read
  type: dict
'''

import json

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.gx114.gateway.plugins.module_utils import gx114


def _side_lines(differences, side):
    """The differing values of one side ('old': the folder, 'new': the gateway), one a line."""
    lines = []
    for document in differences.get('documents', []):
        name = document.get('document', '')
        for parameter in document.get('parameters', []):
            if side in parameter:
                lines.append('%s: %s = %s' % (name, parameter.get('key'), parameter[side]))
        for table in document.get('tables', []):
            for row in table.get('rows', []):
                number = row.get('%s_row' % side)
                cells = ['%s=%s' % (cell.get('attribute'), cell[side])
                         for cell in row.get('cells', []) if side in cell]
                if number is not None and cells:
                    lines.append('%s: %s row %s: %s' % (name, table.get('table'), number,
                                                        ', '.join(cells)))
        for note in document.get('notes', []):
            lines.append('%s: note: %s' % (name, json.dumps(note, sort_keys=True)))
    return '\n'.join(lines) + ('\n' if lines else '')


def main():
    module = AnsibleModule(
        argument_spec=gx114.argument_spec(
            write=True,
            path=dict(type='path', required=True),
            firmware=dict(type='bool', default=False),
            backup=dict(type='bool', default=True),
            backup_dir=dict(type='path'),
        ),
        supports_check_mode=True,
    )
    params = module.params
    rc, out, err = gx114.run(module, ['diff', '--json', params['path'], '--device',
                                      params['device']])
    differences = None
    if rc in (0, 1):
        try:
            differences = json.loads(out)
        except ValueError:
            module.fail_json(msg='gx114 diff gave no JSON: %s' % err.strip(), rc=rc)
    result = dict(changed=False)
    if differences is not None:
        result['differences'] = differences
        if module._diff:
            result['diff'] = dict(before_header='%s (gateway)' % params['device'],
                                  after_header=params['path'],
                                  before=_side_lines(differences, 'new'),
                                  after=_side_lines(differences, 'old'))
    if rc == 0:
        module.exit_json(**result)
    if module.check_mode:
        if rc == 1:
            result['changed'] = True
            module.exit_json(**result)
        module.fail_json(msg='the gateway cannot be compared: %s' % err.strip(), rc=rc, **result)
    if rc not in (1, 3):
        module.fail_json(msg='gx114 diff: %s' % err.strip(), rc=rc, **result)
    # Compared as different, or the gateway could not be read (the update says why, and
    # without a backup it may still be written).
    arguments = ['update', params['path'], '--option', '0' if params['firmware'] else '2']
    arguments += gx114.write_args(module, params['backup'], params['backup_dir'])
    rc, out, err = gx114.run(module, arguments)
    gx114.finish_write(module, rc, out, err, params['allow_unverified'], result)


if __name__ == '__main__':
    main()
