// Tests of checkScript.
