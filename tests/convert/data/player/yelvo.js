<!-- player file yelvo.js -->
