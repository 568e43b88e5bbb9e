#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright 2026 GX114 Configurator developers

from __future__ import absolute_import, division, print_function
__metaclass__ = type

DOCUMENTATION = r'''
---
module: gateway_info
short_description: Read what a GX114 gateway holds, as facts
description:
  - Reads the two configuration images of the gateway with C(gx114 pull) (nothing is written
    to the gateway) and returns its identity, its parameters and a summary of its OPC UA
    variables as the fact C(gx114_gateway).
version_added: 1.0.0
author: GX114 Configurator developers
extends_documentation_fragment:
  - gx114.gateway.gateway
options:
  variables:
    description: Return every variable's row too, not only their number and names.
    type: bool
    default: false
notes:
  - Read-only; supports check mode.
'''

EXAMPLES = r'''
- name: What each gateway holds
  gx114.gateway.gateway_info:
    device: "{{ gx114_address }}"

- name: The model and firmware of each gateway
  ansible.builtin.debug:
    msg: "{{ gx114_gateway.model }} {{ gx114_gateway.identity }}"
'''

RETURN = r'''
ansible_facts:
  description: The fact C(gx114_gateway).
  returned: always
  type: complex
  contains:
    gx114_gateway:
      description: What the gateway holds.
      type: dict
      returned: always
      sample:
        where: 192.0.2.10:2008
        model: GX114
        identity: GX114 boot loader 2.1
        parameter_block_bytes: 2048
        variable_area_bytes: 42
        parameters: {OPC_UA_Server_Port: '4840'}
        variable_count: 1
        variable_names: [Temperature]
'''

import shutil
import tempfile

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.gx114.gateway.plugins.module_utils import gx114, gx114_pull


def main():
    module = AnsibleModule(
        argument_spec=gx114.argument_spec(
            variables=dict(type='bool', default=False),
        ),
        supports_check_mode=True,
    )
    folder = tempfile.mkdtemp(prefix='gx114-info-')
    try:
        read = gx114_pull.pull(module, folder + '/pulled')
        parameters, variables = gx114_pull.documents(folder + '/pulled')
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    facts = dict(read, model=read['identity'].split(' ')[0] if read['identity'] else '',
                 parameters=parameters, variable_count=len(variables),
                 variable_names=[row.get('Name', '') for row in variables])
    if module.params['variables']:
        facts['variables'] = variables
    module.exit_json(changed=False, ansible_facts=dict(gx114_gateway=facts))


if __name__ == '__main__':
    main()
