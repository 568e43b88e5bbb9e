# -*- coding: utf-8 -*-
# Copyright 2026 GX114 Configurator developers
# The road every module of the collection takes to the gx114 tool: find it, run it with a list
# of arguments (never through a shell), read its JSON outcome, and turn an outcome word into the
# task's result.

from __future__ import absolute_import, division, print_function
__metaclass__ = type

import json
import os

# The outcome words of `gx114 update` and `gx114 restore`, and what a device holds after each.
OUTCOMES = {
    'verified': 'the device holds the new content, read back and compared',
    'unverified': 'the device holds the new content, not read back',
    'not-written': 'nothing was written: the device holds what it held',
    'refused': 'a check refused the configuration before anything was sent',
    'partial': 'the device may hold part of the new content: run the task again',
}
# The words that mean something was written to the device.
WRITTEN = ('verified', 'unverified', 'partial')



def argument_spec(write=False, **own):
    """The options of a module: the gateway and the program (the documentation fragment
    gx114.gateway.gateway), the options of a write (its .write part) when `write`, then its
    own."""
    spec = dict(device=dict(type='str', required=True),
                gx114=dict(type='path', default='gx114'))
    if write:
        spec.update(read_back=dict(type='bool', default=True),
                    allow_unverified=dict(type='bool', default=False),
                    workspace=dict(type='path'))
    spec.update(own)
    return spec


def write_args(module, backup, backup_dir=None):
    """The arguments of `gx114 update` and `gx114 restore` for the write options and the
    backup."""
    arguments = ['--device', module.params['device'], '--json'] + workspace_args(module)
    if not module.params['read_back']:
        arguments.append('--no-read-back')
    if not backup:
        arguments.append('--no-backup')
    elif backup_dir:
        arguments += ['--backup-dir', backup_dir]
    return arguments


def tool(module):
    """The gx114 program the task names, looked up on PATH when it is a bare name."""
    name = module.params['gx114']
    if os.path.sep in name:
        return name
    return module.get_bin_path(name, required=True)


def run(module, arguments):
    """Runs gx114 with `arguments` (a list); returns (rc, stdout, stderr)."""
    return module.run_command([tool(module)] + arguments, check_rc=False,
                              environ_update={'LC_ALL': 'C.UTF-8'})


def outcome_of(stdout):
    """The first JSON object of a `--json` run (one device), or None."""
    for line in stdout.splitlines():
        line = line.strip()
        if line.startswith('{'):
            try:
                return json.loads(line)
            except ValueError:
                return None
    return None


def finish_write(module, rc, stdout, stderr, allow_unverified, extra=None):
    """Ends a task that wrote to the device (update or restore) from the tool's JSON outcome:
    exit with changed when something was written and the word is acceptable, fail with the
    outcome's text otherwise."""
    result = dict(extra or {})
    outcome = outcome_of(stdout)
    if outcome is None:
        module.fail_json(msg='gx114 gave no outcome (exit code %d): %s' % (rc, stderr.strip()),
                         rc=rc, stdout=stdout, stderr=stderr, **result)
    word = outcome.get('outcome')
    result.update(outcome=word, backup=outcome.get('backup'), result=outcome,
                  changed=word in WRITTEN)
    if word == 'verified' or (word == 'unverified' and allow_unverified):
        module.exit_json(**result)
    module.fail_json(msg='%s: %s' % (word, outcome.get('message', '')), **result)


def workspace_args(module):
    """--workspace WS when the task names one."""
    workspace = module.params.get('workspace')
    return ['--workspace', workspace] if workspace else []
