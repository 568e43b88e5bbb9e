// Loads a NodeSet2 file of the gateway's variables into an address space of the OPC UA stack,
// beside the standard nodes, and prints what a server built from it would serve: one JSON line
// per variable of the device object. Exit code 1 when the stack refuses the file.
//   node load-nodeset.js FILE
"use strict";
const { AddressSpace, nodesets, generateAddressSpace, NodeClass, DataType } = require("node-opcua");
const { valueText, NAMESPACE } = require("./values");

async function main() {
    const file = process.argv[2];
    const addressSpace = AddressSpace.create();
    try {
        await generateAddressSpace(addressSpace, [nodesets.standard, file]);
    } catch (error) {
        console.error("refused: " + (error && error.message ? error.message : error));
        process.exit(1);
    }
    const namespace = addressSpace.getNamespace(NAMESPACE);
    if (!namespace) {
        console.error("refused: namespace " + NAMESPACE + " missing");
        process.exit(1);
    }
    const objects = addressSpace.rootFolder.objects;
    for (const device of objects.getFolderElements()) {
        if (device.namespaceIndex !== namespace.index)
            continue;
        console.log(JSON.stringify({ object: device.browseName.name, namespace: NAMESPACE }));
        for (const variable of device.getComponents()) {
            if (variable.nodeClass !== NodeClass.Variable || variable.namespaceIndex !== namespace.index)
                continue;
            const line = {
                browseName: variable.browseName.name,
                displayName: variable.displayName[0].text,
                dataType: DataType[variable.dataTypeObj.basicDataType],
                valueRank: variable.valueRank,
                accessLevel: variable.accessLevel,
                userAccessLevel: variable.userAccessLevel,
                value: valueText(variable.readValue().value),
            };
            for (const property of variable.getProperties())
                line[property.browseName.name] = property.readValue().value.value;
            console.log(JSON.stringify(line));
        }
    }
    addressSpace.dispose();
}

main().catch((error) => {
    console.error("refused: " + error.message);
    process.exit(1);
});
