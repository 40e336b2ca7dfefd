# Reads a stored message with Python's email parser and prints what the test
# compares: subject, from, to, the HTML body and each attachment (name, bytes
# in base64), one per line.
import base64, email, sys
from email import policy

with open(sys.argv[1], "rb") as f:
    m = email.message_from_binary_file(f, policy=policy.default)
print("Subject:" + base64.b64encode(str(m["Subject"]).encode("utf-8")).decode())
print("From:" + str(m["From"]))
print("To:" + str(m["To"]))
cuerpo = m.get_body(preferencelist=("html",))
print("Html:" + base64.b64encode(cuerpo.get_content().encode("utf-8")).decode())
for parte in m.iter_attachments():
    print("Adjunto:" + parte.get_filename() + ":" + base64.b64encode(parte.get_content()).decode())
